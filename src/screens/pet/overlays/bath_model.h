// The bath's rules as a plain model: which segment loops, what Soap and
// Rinse have done, and when the bath may close. The bath overlay feeds it
// presses and plays the segment it names.
#pragma once

#include <array>
#include <string_view>

#include "asset_paths.h"

namespace velmora {

enum class BathSegment { idle, soap, rinse };

struct BathSegmentRow {
    BathSegment segment;
    std::string_view name;    // the frame folder's name under assets/sprites/bath/
    std::string_view sound;   // looped while the segment runs
};

inline constexpr std::array<BathSegmentRow, 3> BATH_SEGMENT_AUDIO{{
    {BathSegment::idle, "idle", asset::audio::bath::bath_idle_ogg},
    {BathSegment::soap, "soap", asset::audio::bath::bath_soap_ogg},
    {BathSegment::rinse, "rinse", asset::audio::bath::bath_rinse_ogg},
}};

const BathSegmentRow& bath_segment_row(BathSegment s);

class BathModel {
public:
    static constexpr double BATH_FPS = 24.0;

    // A fresh bath: idle loops, nothing done yet.
    void open();
    // Each press starts its segment again from the beginning.
    void soap();
    void rinse();
    // The bath may be closed (and its button shows) once both were done.
    bool can_close() const { return soap_done_ && rinse_done_; }
    // Ends the bath; false (and nothing changes) while it may not close yet.
    bool close();
    bool is_open() const { return open_; }

    bool soap_done() const { return soap_done_; }
    bool rinse_done() const { return rinse_done_; }
    BathSegment segment() const { return segment_; }

    // The looping frame of the running segment, `frames` long: its time
    // moves on by `delta` and wraps at the segment's end; true when another
    // frame is due on show. Opening, Soap and Rinse start the segment's time
    // from 0, so the next step (a `delta` of 0 included) shows its first frame.
    bool frame_step(double delta, int frames);
    // The frame on show (-1 before the segment's first step, or without frames).
    int frame_index() const { return frame_index_; }


private:
    bool open_ = false;
    bool soap_done_ = false;
    bool rinse_done_ = false;
    BathSegment segment_ = BathSegment::idle;
    double elapsed_ = 0;
    int frame_index_ = -1;

    void start_segment(BathSegment s);
};

}  // namespace velmora
