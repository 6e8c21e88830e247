/*
 * Keeps the bath's state and turns elapsed time into a looping frame number. Opening, soaping and
 * rinsing all go through start_segment, which resets the clock and sets the frame to -1 so that
 * the next frame_step reports a change.
 */
#include "screens/pet/overlays/bath_model.h"

#include <algorithm>
#include <cmath>

namespace velmora {

const BathSegmentRow& bath_segment_row(BathSegment s) {
    for (const auto& row : BATH_SEGMENT_AUDIO) {
        if (row.segment == s) return row;
    }
    // A segment without a row falls back to the first one, idle.
    return BATH_SEGMENT_AUDIO.front();
}

void BathModel::start_segment(BathSegment s) {
    segment_ = s;
    elapsed_ = 0;
    frame_index_ = -1;
}

void BathModel::open() {
    open_ = true;
    soap_done_ = false;
    rinse_done_ = false;
    start_segment(BathSegment::idle);
}

void BathModel::soap() {
    soap_done_ = true;
    start_segment(BathSegment::soap);
}
void BathModel::rinse() {
    rinse_done_ = true;
    start_segment(BathSegment::rinse);
}

bool BathModel::frame_step(double delta, int frames) {
    if (frames <= 0) return false;
    // The small bias keeps a time that lands on a frame's start (after sums
    // of 1/60 s) on that frame despite rounding.
    auto index_at = [](double t) { return static_cast<int>(std::floor(t * BATH_FPS + 1e-7)); };
    elapsed_ += delta;
    int index = index_at(elapsed_);
    if (index >= frames) {
        // Keeps the time past the end, so a long step doesn't lose its place. With 48 frames the
        // loop lasts 2 s: 2.05 s gives index 49, wraps to 0.05 s and shows frame 1.
        elapsed_ = std::fmod(elapsed_, frames / BATH_FPS);
        index = index_at(elapsed_);
    }
    // A remainder just short of the loop's end can still be pushed up to `frames` by the bias, so
    // the index is held within the list.
    index = std::clamp(index, 0, frames - 1);
    const bool changed = index != frame_index_;
    frame_index_ = index;
    return changed;
}

bool BathModel::close() {
    if (!open_ || !can_close()) return false;
    open_ = false;
    return true;
}

}  // namespace velmora
