/*
 * Builds lists of frame paths and plays them as clips. While a clip plays, update() turns its
 * clock into a step, the step into a frame index, and the index into a picture from held_;
 * keep_window() then drops frames no longer due and decodes those coming next. All players draw on
 * one decoding budget, so begin_clip_frame() has to run once a frame, or decoding ahead stops and
 * frames are decoded only when they are due. ClipView hands each changed picture to the widget.
 */
#include "engine/frame_clip.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "engine/assets.h"

namespace velmora {
namespace {

// The decoding spent in the current frame, by every player together.
struct FrameDecoding {
    double spent = 0;
    int decodes = 0;
    double average = 0.004;  // a running estimate of one decode, seconds
    uint64_t frame = 0;      // counts begin_clip_frame()
};
FrameDecoding& decoding() {
    static FrameDecoding d;
    return d;
}

double now_seconds() {
    return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// A step's index counts from the clip's start: the picture for clock t is
// step floor(t · fps). The small bias keeps a clock that lands exactly on
// a frame boundary (0.5 s at 12 fps) on the new frame despite rounding.
int64_t step_at(double clock, double fps) { return static_cast<int64_t>(std::floor(clock * fps + 1e-7)); }

}  // namespace

ClipBudget& clip_budget() {
    static ClipBudget b;
    return b;
}

void begin_clip_frame() {
    decoding().spent = 0;
    // The running average is kept across frames, since it predicts the cost of the next decode.
    decoding().decodes = 0;
    ++decoding().frame;
}

std::string frame_path(std::string_view folder, int n) {
    std::string out(folder);
    if (!out.empty() && out.back() != '/') out += '/';
    char name[24];
    // Padded to three digits but never cut: 7 gives f_007.png, 1000 gives f_1000.png.
    std::snprintf(name, sizeof name, "f_%03d.png", n);
    return out + name;
}

int numbered_frame_count(std::string_view folder, const AssetStore& store) {
    int n = 0;
    while (store.exists(frame_path(folder, n + 1))) ++n;
    return n;
}

FrameList numbered_frames(std::string_view folder, const AssetStore& store) {
    FrameList list;
    const int n = numbered_frame_count(folder, store);
    for (int i = 1; i <= n; ++i) list.paths.push_back(frame_path(folder, i));
    return list;
}

FrameList numbered_range(std::string_view folder, int first, int last, const AssetStore& store) {
    FrameList list;
    // Index 0 holds the first number asked for, so 5..8 puts f_005.png at index 0. A range with
    // first above last gives an empty list.
    for (int i = std::max(1, first); i <= last; ++i) {
        std::string p = frame_path(folder, i);
        list.paths.push_back(store.exists(p) ? std::move(p) : std::string{});
    }
    return list;
}

FrameList folder_frames(std::string_view folder, const AssetStore& store) {
    FrameList list;
    std::string base(folder);
    if (!base.empty() && base.back() != '/') base += '/';
    for (const std::string& name : store.list_files(folder, ".png")) list.paths.push_back(base + name);
    return list;
}

// ---- FramePlayer -----------------------------------------------------------

FramePlayer::FramePlayer(AssetStore& store) : store_(store) {}

int64_t FramePlayer::finite_steps() const {
    const int n = plan_.frames.size();
    // With 48 frames, a tail of 24 and 2 loops this is 48 + 2 · 24 = 96 steps, or 8 s at 12 fps.
    if (plan_.mode == ClipMode::once && plan_.tail_frames > 0 && plan_.tail_loops > 0) {
        return n + static_cast<int64_t>(plan_.tail_loops) * (n - tail_start_);
    }
    return n;
}

int FramePlayer::step_frame(int64_t step) const {
    const int n = plan_.frames.size();
    if (step < 0 || n == 0) return -1;
    if (step < n) return static_cast<int>(step);
    if (plan_.mode == ClipMode::hold) return n - 1;
    const int tail = n - tail_start_;
    if (plan_.mode == ClipMode::once && step >= finite_steps()) return n - 1;
    // The tail is at least one frame long, because tail_start_ is clamped to n - 1, so the modulo
    // never divides by zero. With 48 frames and a tail of 24, step 48 shows frame 24 and step 95
    // shows frame 47.
    return tail_start_ + static_cast<int>((step - n) % tail);
}

double FramePlayer::duration() const {
    if (plan_.mode == ClipMode::loop_tail || plan_.fps <= 0) return 0;
    return static_cast<double>(finite_steps()) / plan_.fps;
}

std::size_t FramePlayer::held_bytes() const {
    std::size_t bytes = 0;
    for (const auto& [index, img] : held_) {
        if (img) bytes += static_cast<std::size_t>(img->width()) * static_cast<std::size_t>(img->height()) * 4;
    }
    return bytes;
}

bool FramePlayer::decode(int index) {
    // A missing frame is held as a null entry, so it counts as held and is not tried again while
    // it stays in the window.
    if (index < 0 || index >= plan_.frames.size() || held_.contains(index)) return false;
    const std::string& path = plan_.frames.paths[static_cast<std::size_t>(index)];
    const double t0 = now_seconds();
    ImagePtr img = path.empty() ? nullptr : store_.image(path);
    const double spent = now_seconds() - t0;
    FrameDecoding& d = decoding();
    if (!path.empty()) {
        d.spent += spent;
        ++d.decodes;
        // One slow decode moves the estimate by a fifth of the difference: 4 ms followed by a 9 ms
        // decode gives 5 ms.
        d.average = d.average * 0.8 + spent * 0.2;
        ++decoded_;
    }
    held_[index] = std::move(img);
    return true;
}

void FramePlayer::keep_window(int64_t from_step) {
    const int n = plan_.frames.size();
    if (n == 0) return;
    // How many frames fit the budget, from the size of one already decoded.
    std::size_t frame_bytes = 0;
    for (const auto& [index, img] : held_) {
        if (img) {
            frame_bytes = static_cast<std::size_t>(img->width()) * static_cast<std::size_t>(img->height()) * 4;
            break;
        }
    }
    // A 512 × 512 frame takes 1 MiB, so 16 MiB fit 16 of them. Until a picture is held the size is
    // unknown and the whole clip is assumed to fit.
    const int64_t fit = frame_bytes ? static_cast<int64_t>(clip_budget().bytes_per_player / frame_bytes) : n;
    const int64_t last = plan_.mode == ClipMode::loop_tail ? INT64_MAX : finite_steps() - 1;
    int64_t window = std::min<int64_t>(fit, n);
    if (plan_.ahead_seconds > 0) window = std::min<int64_t>(window, std::llround(std::ceil(plan_.ahead_seconds * plan_.fps)));
    // Two steps are the least, the current one and the next, even when a single frame exceeds the
    // memory budget.
    window = std::max<int64_t>(2, window);

    // The frames of the coming steps stay; the rest go.
    std::set<int> wanted;
    // Several steps can name the same frame when the tail repeats, hence a set of indices rather
    // than a range.
    for (int64_t s = from_step; s <= last && s < from_step + window; ++s) wanted.insert(step_frame(s));
    if (from_step > last) wanted.insert(step_frame(last));
    std::erase_if(held_, [&](const auto& e) { return !wanted.contains(e.first); });

    // Decode ahead in showing order while the frame's budget lasts; the
    // frame due next may take one decode beyond it when nothing else has.
    FrameDecoding& d = decoding();
    // Frames outside the window are already dropped here; only the decoding waits for the next
    // frame.
    if (playing_ && plan_.ahead_from_next_frame && started_in_ == d.frame) return;
    for (int64_t s = from_step; s <= last && s < from_step + window; ++s) {
        const int index = step_frame(s);
        if (held_.contains(index)) continue;
        // Before a start step_ is -1, so steps 0 and 1 count as due; at step 5 it is steps 5 and
        // 6.
        const bool due_next = s <= std::max<int64_t>(step_, 0) + 1;
        const bool fits = d.spent + d.average <= clip_budget().decode_seconds_per_frame;
        // Stopping here, rather than trying later steps, keeps the decoded frames in showing order
        // without holes. The decodes count is shared, so one player's decode uses up the exception
        // for all.
        if (!fits && !(due_next && d.decodes == 0)) break;
        decode(index);
    }
}

void FramePlayer::prepare(const ClipPlan& plan) {
    if (playing_) return;
    // held_ is keyed by index, so its pictures are valid only for the same list of paths. Pictures
    // decoded by prepare() survive into play() through the same test there.
    if (plan_.frames.paths != plan.frames.paths) held_.clear();
    plan_ = plan;
    const int n = plan_.frames.size();
    tail_start_ = std::clamp(n - std::max(1, plan_.tail_frames), 0, std::max(0, n - 1));
    step_ = -1;
    prepared_ = true;
    keep_window(0);
}

bool FramePlayer::play(ClipPlan plan) {
    if (plan_.frames.paths != plan.frames.paths) held_.clear();
    plan_ = std::move(plan);
    prepared_ = false;
    const int n = plan_.frames.size();
    playing_ = n > 0 && plan_.fps > 0;
    if (!playing_) {
        stop();
        return false;
    }
    tail_start_ = std::clamp(n - std::max(1, plan_.tail_frames), 0, n - 1);
    clock_ = 0;
    step_ = 0;
    // Set before keep_window(), which compares it with the current frame to put off decoding
    // ahead.
    started_in_ = decoding().frame;
    decode(0);  // the first frame shows now, whatever it costs
    // If the first frame is missing, the picture of the clip before stays.
    if (held_[0]) shown_ = held_[0];
    keep_window(0);
    return true;
}

// shown_ is left alone, so the last picture remains available, and ended is not emitted.
void FramePlayer::stop() {
    playing_ = false;
    prepared_ = false;
    step_ = -1;
    held_.clear();
}

bool FramePlayer::update(double dt) {
    if (!playing_) {
        // A prepared clip keeps decoding ahead until it starts.
        if (prepared_) keep_window(0);
        return false;
    }
    clock_ += dt;
    const int64_t total = finite_steps();
    int64_t step = step_at(clock_, plan_.fps);
    const bool finite = plan_.mode != ClipMode::loop_tail;
    // Step total means the clip is over: 24 frames at 12 fps reach it at 2.0 s. The cap keeps a
    // long dt from going past it.
    if (finite && step >= total) step = total;
    bool changed = false;
    if (step != step_) {
        step_ = step;
        // A large dt skips the steps between. The cap to total - 1 still shows the last frame when
        // the end is passed in one jump.
        const int index = step_frame(finite ? std::min(step, total - 1) : step);
        decode(index);  // a frame not yet decoded is needed now
        if (const ImagePtr& img = held_[index]; img && img != shown_) {
            shown_ = img;
            changed = true;
        }
    }
    if (finite && step_ >= total) {
        // Cleared before ended goes out, so a listener can start the next clip from it; after the
        // signal only the local result is read.
        playing_ = false;
        if (plan_.mode == ClipMode::hold) {
            // Only the last frame, which stays on screen, is kept.
            keep_window(total);
        } else {
            held_.clear();
            ended.emit();
        }
        return changed;
    }
    keep_window(step_);
    return changed;
}

// ---- ClipView ------------------------------------------------------------

ClipView::ClipView(Fit fit, std::string name) : Picture(ImagePtr{}, fit, std::move(name)), player_(assets()) {
    // The signal belongs to player_, a member, so the captured pointer cannot outlive the view.
    player_.ended.connect_forever([this] { clip_ended.emit(); });
}

bool ClipView::play(ClipPlan plan) {
    const bool ok = player_.play(std::move(plan));
    // Sets the picture at once, without waiting for process(), which reports only later changes.
    if (ok && player_.picture()) set_image(player_.picture());
    return ok;
}

void ClipView::process(double dt) {
    if (player_.update(dt)) set_image(player_.picture());
}

}  // namespace velmora
