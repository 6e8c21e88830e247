// A picture of the care book shown at the screen's own pixels. What it
// shows (a flip frame cropped to the box, or a page's titles, texts and
// pictures) is drawn once, at the scale the sheet is drawn at, into a
// picture (Ui::render_to_image), and that picture is copied 1:1 on every
// frame after. The sheet keeps the last few pictures it made, each under
// the key of what it shows, so showing one again costs no drawing; a new
// size or scale of the sheet lets them all go.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/node.h"

namespace velmora {

class BookSheet : public Node {
public:
    BookSheet(std::string name, std::size_t keep);
    std::string_view kind() const override { return "BookSheet"; }

    // Shows the picture kept under `key`, or else the one made by drawing
    // `source` (a node of the sheet's size, in the tree or not) when the
    // sheet is next drawn. The source must stay while the sheet may draw it.
    void show(std::string key, const Node* source);
    const std::string& key() const { return key_; }
    // Also made, one per drawn frame once the shown picture is there, so a
    // later show() of them finds them ready.
    void make_ahead(std::vector<std::pair<std::string, const Node*>> sources);
    // Lets every kept picture go (what a key shows has changed).
    void forget();

    bool has(std::string_view key) const;
    std::size_t kept() const { return kept_.size(); }
    // How many pictures the sheet has made.
    uint64_t renders() const { return renders_; }

    void draw(const Painter& p) const override;
    // Makes one of the pictures to make ahead that is missing, for drawing
    // at `scale` pixels per unit (the owner calls it while the sheet is hidden).
    void prepare_ahead(float scale) const;

private:
    struct Kept {
        std::string key;
        ImagePtr image;
        uint64_t used = 0;
    };
    const Image* find(std::string_view key) const;
    const Image* make(const std::string& key, const Node* source, float scale) const;
    // Lets the kept pictures go when the sheet's size or scale changed.
    void match(float scale) const;

    std::size_t keep_;
    std::string key_;
    const Node* source_ = nullptr;
    std::vector<std::pair<std::string, const Node*>> ahead_;
    mutable std::vector<Kept> kept_;
    mutable Vec2 made_size_;
    mutable float made_scale_ = 0;
    mutable uint64_t uses_ = 0;
    mutable uint64_t renders_ = 0;
};

}  // namespace velmora
