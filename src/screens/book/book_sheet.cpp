#include "screens/book/book_sheet.h"

#include <algorithm>
#include <cmath>

#include "engine/renderer.h"
#include "engine/ui.h"

namespace velmora {

BookSheet::BookSheet(std::string name, std::size_t keep) : Node(std::move(name)), keep_(std::max<std::size_t>(1, keep)) {}

void BookSheet::show(std::string key, const Node* source) {
    key_ = std::move(key);
    source_ = source;
}

void BookSheet::make_ahead(std::vector<std::pair<std::string, const Node*>> sources) { ahead_ = std::move(sources); }

void BookSheet::forget() { kept_.clear(); }

bool BookSheet::has(std::string_view key) const {
    return std::any_of(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.key == key; });
}

const Image* BookSheet::find(std::string_view key) const {
    for (Kept& k : kept_) {
        if (k.key == key) {
            k.used = ++uses_;
            return k.image.get();
        }
    }
    return nullptr;
}

const Image* BookSheet::make(const std::string& key, const Node* source, float scale) const {
    Ui* u = ui();
    if (!u || !source) return nullptr;
    ImagePtr img = u->render_to_image(*source, scale);
    // An empty source (not laid out yet) is not kept: it is drawn again
    // once it has a size.
    if (!img) return nullptr;
    ++renders_;
    if (kept_.size() >= keep_) {
        // The least recently shown goes, never the one shown now.
        auto oldest = kept_.end();
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->key != key_ && (oldest == kept_.end() || it->used < oldest->used)) oldest = it;
        }
        if (oldest != kept_.end()) kept_.erase(oldest);
    }
    kept_.push_back(Kept{key, std::move(img), ++uses_});
    return kept_.back().image.get();
}

void BookSheet::match(float scale) const {
    // The pictures hold the sheet's pixels at one size and scale only.
    if (size() != made_size_ || scale != made_scale_) {
        kept_.clear();
        made_size_ = size();
        made_scale_ = scale;
    }
}

void BookSheet::prepare_ahead(float scale) const {
    if (scale <= 0) return;
    match(scale);
    if (kept_.size() >= keep_) return;
    for (const auto& [key, source] : ahead_) {
        if (!has(key)) {
            make(key, source, scale);
            return;
        }
    }
}

void BookSheet::draw(const Painter& p) const {
    const float s = p.r.view_scale();
    if (s <= 0 || key_.empty() || !source_) return;
    match(s);
    const Image* img = find(key_);
    // One picture made per frame at most: the shown one, or else one ahead.
    if (!img) img = make(key_, source_, s);
    else prepare_ahead(s);
    if (!img) return;
    // The picture's whole pixels, so it is copied 1:1.
    p.image(*img, {0, 0, static_cast<float>(img->width()) / s, static_cast<float>(img->height()) / s});
}

}  // namespace velmora
