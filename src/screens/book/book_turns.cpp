#include "screens/book/book_turns.h"

#include "screens/book/book_plan.h"

namespace velmora {

double BookTurns::turn_seconds() { return 4 * BookConst::KEYFRAME_TIME; }

bool BookTurns::go_to(int page) {
    if (busy_ || page == page_ || page < 1 || page > total_) return false;
    forward_ = page > page_;
    page_ = page;
    busy_ = true;
    elapsed_ = 0;
    const auto& k = BookConst::FORWARD_KEYFRAMES;
    // A backward turn plays the forward list reversed, again without its first frame.
    frames_ = forward_ ? std::array<int, 4>{k[1], k[2], k[3], k[4]} : std::array<int, 4>{k[3], k[2], k[1], k[0]};
    frame_ = frames_[0];
    return true;
}

bool BookTurns::advance(double dt) {
    if (!busy_) return false;
    elapsed_ += dt;
    // The small allowance keeps a sum of frame steps that lands on a frame
    // boundary from being short by rounding.
    const double eps = 1e-9;
    if (elapsed_ + eps >= turn_seconds()) {
        frame_ = frames_[3];
        busy_ = false;
        return true;
    }
    const int i = static_cast<int>((elapsed_ + eps) / BookConst::KEYFRAME_TIME);
    frame_ = frames_[static_cast<std::size_t>(i < 3 ? i : 3)];
    return false;
}

}  // namespace velmora
