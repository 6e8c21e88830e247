/*
 * Keeps a value within a range, signals when it changes, and draws it as a fill over a track with
 * an optional percentage; drawing and the label both go through ratio(), so they agree.
 */
#include "engine/progress_bar.h"

#include <algorithm>
#include <cmath>

#include "engine/text.h"

namespace velmora {

ProgressBar::ProgressBar(std::string name) : Node(std::move(name)), track(theme().progress.track), fill(theme().progress.fill) {}

void ProgressBar::set_value(double v) {
    // The bounds are put in order first because std::clamp needs low <= high, and min_value may be
    // set above max_value.
    v = std::clamp(v, std::min(min_value, max_value), std::max(min_value, max_value));
    // Compared after clamping: at 100 of 0..100, setting 150 gives 100 again and emits nothing.
    if (v == value_) return;
    value_ = v;
    value_changed.emit(v);
}

double ProgressBar::ratio() const {
    // An empty or reversed range gives 0 instead of a division by zero. The clamp matters because
    // min_value and max_value are public and can move without value_ being clamped again.
    return max_value > min_value ? std::clamp((value_ - min_value) / (max_value - min_value), 0.0, 1.0) : 0.0;
}

Vec2 ProgressBar::content_min_size() const {
    return {0, show_percentage ? fonts().line_height(FontStyle{font_size}) : 0.f};
}

std::string ProgressBar::display_text() const {
    return show_percentage ? std::to_string(static_cast<int>(std::lround(ratio() * 100))) + "%" : std::string{};
}

void ProgressBar::draw(const Painter& p) const {
    const Rect full{0, 0, size().x, size().y};
    p.box(track, full);
    const float fw = static_cast<float>(ratio()) * size().x;
    if (fw > 0.01f) {
        // A fill narrower than its own rounded ends is cut, not squeezed.
        const float ends = std::max(fill.radii[0] + fill.radii[3], fill.radii[1] + fill.radii[2]);
        if (fw >= ends) {
            p.box(fill, {0, 0, fw, size().y});
        } else {
            // With ends at 12 and fw at 5, the box is laid out 12 wide and the clip shows its left
            // 5, so the corners keep their shape. The width stops at the bar's own when that is
            // narrower than the ends.
            p.r.push_clip({0, 0, fw, size().y}, p.xf);
            p.box(fill, {0, 0, std::min(ends, size().x), size().y});
            p.r.pop_clip();
        }
    }
    if (show_percentage) {
        const std::string t = display_text();
        const FontStyle f{font_size, true, false};
        const Vec2 m = fonts().measure(t, f);
        p.text(t, f, {(size().x - m.x) / 2, (size().y - m.y) / 2}, font_color);
    }
}

}  // namespace velmora
