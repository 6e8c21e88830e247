// Page turns of the care book, without a screen: which page is current,
// whether a turn runs, and which flip frame shows when. Every turn takes
// the same four frames (0.52 s) whatever the distance; the page changes at
// its start and the new page's content shows at its end.
#pragma once

#include <array>

namespace velmora {

class BookTurns {
public:
    explicit BookTurns(int total_pages) : total_(total_pages < 1 ? 1 : total_pages) {}

    int current_page() const { return page_; }
    int total_pages() const { return total_; }
    bool busy() const { return busy_; }
    bool forward() const { return forward_; }
    // The flip frame shown now (it rests on the last one a turn showed).
    int frame() const { return frame_; }
    static double turn_seconds();

    // Each returns whether a turn started; requests during a turn, to the
    // current page or off the book are ignored.
    bool next() { return go_to(page_ + 1); }
    bool previous() { return go_to(page_ - 1); }
    bool go_to(int page);

    // Moves the running turn on; true in the step that ends it.
    bool advance(double dt);

private:
    int total_;
    int page_ = 1;
    bool busy_ = false;
    bool forward_ = true;
    int frame_ = 1;
    double elapsed_ = 0;
    // The frames after the first of the running turn's list.
    std::array<int, 4> frames_{};
};

}  // namespace velmora
