// Frame clips: folders of pictures shown one after another at a rate (the
// puppy's motions, the walk and bath scenes). The player decodes frames
// ahead of need within a per-frame time budget on the main thread, holds
// them only while the clip plays and within a memory budget, and works out
// the shown frame from the clip's own clock, so a long run never drifts.
//
//   ClipPlan plan{numbered_frames("assets/sprites/character_clips/beagle_eat/"), 12};
//   plan.tail_frames = 24;  plan.tail_loops = 2;          // once, tail twice
//   auto* fig = parent->add<ClipView>();
//   fig->clip_ended.connect_forever([] { ... });
//   fig->play(std::move(plan));
#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "core/signal.h"
#include "engine/image.h"
#include "engine/picture.h"

namespace velmora {

class AssetStore;

// Where a clip's frames come from: asset paths in showing order; an empty
// path is a frame that is missing (the previous picture stays for its time).
struct FrameList {
    std::vector<std::string> paths;
    int size() const { return static_cast<int>(paths.size()); }
    bool empty() const { return paths.empty(); }
};

// "folder/f_007.png" for n = 7 (the folder ends in a slash or not).
std::string frame_path(std::string_view folder, int n);
// Frames f_001.png, f_002.png, … of the folder up to the first gap.
int numbered_frame_count(std::string_view folder, const AssetStore& store);
FrameList numbered_frames(std::string_view folder, const AssetStore& store);
// Frames first..last (numbers from 1, both included); the missing ones are
// kept as gaps, skipped when played.
FrameList numbered_range(std::string_view folder, int first, int last, const AssetStore& store);
// Every PNG of the folder in name order (the walk and bath scenes).
FrameList folder_frames(std::string_view folder, const AssetStore& store);

enum class ClipMode {
    once,       // to the end (then the tail `tail_loops` more times), then ends
    hold,       // to the end, then stays on the last frame
    loop_tail,  // to the end, then the last `tail_frames` over and over
};

struct ClipPlan {
    FrameList frames;
    double fps = 12;
    ClipMode mode = ClipMode::once;
    int tail_frames = 0;
    int tail_loops = 0;  // once only
    // Decodes at most this many seconds of the clip ahead (two frames at
    // least); 0: as far as the memory budget allows.
    double ahead_seconds = 0;
    // The frame the clip starts in decodes only its first frame (it already
    // shows a new picture); decoding ahead begins with the next frame.
    bool ahead_from_next_frame = false;
};

// Shared by every player: how long decoding may take within one frame, and
// how many bytes of decoded frames each player may hold (16 MiB: about a
// second and a half of the figure's 512-px frames ahead, or four full-screen
// frames; a whole long clip held would weigh tens of megabytes).
struct ClipBudget {
    double decode_seconds_per_frame = 0.004;
    std::size_t bytes_per_player = 16u << 20;
};
ClipBudget& clip_budget();
// Starts a new frame's decoding budget (Ui::update calls it).
void begin_clip_frame();

class FramePlayer {
public:
    explicit FramePlayer(AssetStore& store);
    FramePlayer(const FramePlayer&) = delete;
    FramePlayer& operator=(const FramePlayer&) = delete;

    // Decodes ahead for a clip about to start (within the budget), so that
    // starting it does not cost the decode of its first frames.
    void prepare(const ClipPlan& plan);
    // Starts at its first frame now; false (and nothing plays) for a clip
    // without frames.
    bool play(ClipPlan plan);
    // Ends the clip and lets its frames go.
    void stop();
    // Advances the clip's clock; true when the shown picture changed.
    bool update(double dt);

    bool playing() const { return playing_; }
    // The picture to show (null before any frame was found).
    const ImagePtr& picture() const { return shown_; }
    // Index into the plan's frame list of the step now showing (-1: none).
    int frame_index() const { return step_frame(step_); }
    // Seconds a finite clip lasts (once and hold); 0 for an endless one.
    double duration() const;
    // Bytes of decoded frames held, and how many frames were decoded in all.
    std::size_t held_bytes() const;
    uint64_t decoded_frames() const { return decoded_; }

    Signal<> ended;  // a `once` clip is over (the motion may continue)

private:
    AssetStore& store_;
    ClipPlan plan_;
    bool playing_ = false;
    bool prepared_ = false;  // decoding ahead for a clip not yet started
    double clock_ = 0;
    int64_t step_ = -1;
    int64_t prefix_steps_ = 0;  // steps before an endless tail (or all of them)
    int tail_start_ = 0;        // first frame index of the tail
    ImagePtr shown_;
    std::map<int, ImagePtr> held_;  // frame index → decoded picture (null: missing)
    uint64_t decoded_ = 0;
    uint64_t started_in_ = 0;  // the frame (begin_clip_frame) play() was called in

    int64_t finite_steps() const;
    int step_frame(int64_t step) const;
    bool decode(int index);
    void keep_window(int64_t from_step);
};

// A picture that plays frame clips (a figure, a full-screen scene): shows
// its clip's frame, updated every frame while the clip plays.
class ClipView : public Picture {
public:
    explicit ClipView(Fit fit = Fit::contain, std::string name = {});
    std::string_view kind() const override { return "ClipView"; }
    bool play(ClipPlan plan);
    void prepare(const ClipPlan& plan) { player_.prepare(plan); }
    void stop() { player_.stop(); }
    bool playing() const { return player_.playing(); }
    const FramePlayer& player() const { return player_; }
    void process(double dt) override;
    Signal<> clip_ended;

private:
    FramePlayer player_;
};

}  // namespace velmora
