/*
 * Drives an animated figure: each tick() moves time on and writes offset, scale, tint, picture and
 * prop into view_. An animation is a motion, a list of steps that run their actions once and then
 * ease their tracks; _new_tw() installs it and advance_motion() plays it. Care and ambient motions
 * end in _after_motion(), which reads resting_, punished_lock_ and the distress fact to choose
 * what comes next. busy_ keeps idle behaviour out while something else has the figure. Breathing
 * must be stopped before a motion scales the figure, because tick() lets it write the scale last.
 */
#include "screens/avatar/avatar_machine.h"

#include <algorithm>
#include <cmath>

namespace velmora {

std::string_view avatar_state_name(AvatarState s) {
    switch (s) {
        case AvatarState::idle: return "idle";
        case AvatarState::ambient: return "ambient";
        case AvatarState::care: return "care";
        case AvatarState::waking: return "waking";
        case AvatarState::sleeping: return "sleeping";
        case AvatarState::punished: return "punished";
        case AvatarState::crying: return "crying";
        case AvatarState::growing: return "growing";
        case AvatarState::book: return "book";
    }
    // Reached only by a value outside the enum; without a default case the compiler can warn when
    // a new state has no name here.
    return "?";
}

namespace {

// Both ends are included, and clip frames count from 1, so a whole clip is frame_range(1, n). It
// is empty when last is below first.
std::vector<int> frame_range(int first, int last) {
    std::vector<int> out;
    for (int i = first; i <= last; ++i) out.push_back(i);
    return out;
}

}  // namespace

// Eating or drinking without the clip (see _play_at_bowl); distances in
// layout units down, seconds, hops as a share of the idle size (0: none).
struct BowlMotion {
    PropKind prop = PropKind::none;
    bool prop_beside_own_bowl = false;  // shown even when the picture has its own bowl
    // with the poses: nods over the bowl
    int nods = 0;
    // The time of one half of a nod, down or up.
    double nod_seconds = 0;
    float nod_depth = 0;
    float hop_with_poses = 0;
    // without them: a dip (and tilt), swings between two depths, a rise
    double dip_seconds = 0;
    float dip_depth = 0, dip_tilt = 0;
    // Each swing is two moves, to swing_to and back to dip_depth.
    int swings = 0;
    double swing_seconds = 0;
    // Measured from the resting place, not from dip_depth: eating rocks up from 18 to 10, drinking
    // goes down from 14 to 20.
    float swing_to = 0;
    double rise_seconds = 0;
    float hop_without_poses = 0;
};

namespace {

// With poses this takes 5 × 2 × 0.16 = 1.6 seconds and 0.27 for the hop; without them 0.25 + 4 × 2
// × 0.12 + 0.2 = 1.41 seconds and the same hop.
constexpr BowlMotion FEED_AT_BOWL{.prop = PropKind::food,
                                  .nods = 5, .nod_seconds = 0.16, .nod_depth = 6, .hop_with_poses = 1.08f,
                                  .dip_seconds = 0.25, .dip_depth = 18, .dip_tilt = 0.07f,
                                  .swings = 4, .swing_seconds = 0.12, .swing_to = 10,
                                  .rise_seconds = 0.2, .hop_without_poses = 1.1f};
// Both hop shares stay 0, so drinking ends with its last nod or its rise.
constexpr BowlMotion DRINK_AT_BOWL{.prop = PropKind::water, .prop_beside_own_bowl = true,
                                   .nods = 4, .nod_seconds = 0.14, .nod_depth = 5,
                                   .dip_seconds = 0.2, .dip_depth = 14,
                                   .swings = 4, .swing_seconds = 0.14, .swing_to = 20,
                                   .rise_seconds = 0.2};

}  // namespace

AvatarMachine::AvatarMachine(AvatarFacts facts, uint64_t seed) : facts_(std::move(facts)), rng_(seed) {}

// Works the state out afresh from the motion and the flags, so there is no stored state to keep in
// step. Growing wins even over the book. A hold motion says nothing by itself: the flags beneath
// it tell sleeping, punished and crying apart.
AvatarState AvatarMachine::state() const {
    if (motion_.kind == MotionKind::growing) return AvatarState::growing;
    if (in_book_) return AvatarState::book;
    switch (motion_.kind) {
        case MotionKind::ambient: return AvatarState::ambient;
        case MotionKind::care: return AvatarState::care;
        case MotionKind::waking: return AvatarState::waking;
        default: break;
    }
    if (resting_) return punished_lock_ ? AvatarState::punished : AvatarState::sleeping;
    if (crying_) return AvatarState::crying;
    return AvatarState::idle;
}

// The swap empties the queue as it hands it over, so each sound is given out once.
std::vector<AvatarSound> AvatarMachine::take_sounds() {
    std::vector<AvatarSound> out;
    out.swap(sounds_);
    return out;
}

// Fits a square figure into the box and centres it across: a box of 400 × 300 gives fig_w_ 300 and
// base_x_ 50. A box not yet laid out (height 1 or less) leaves the last good numbers in place.
void AvatarMachine::layout(float box_w, float box_h) {
    if (box_h <= 1) return;
    box_w_ = box_w;
    box_h_ = box_h;
    fig_w_ = std::min(box_w, box_h);
    base_x_ = (box_w - fig_w_) / 2;
    // Breathing would fight a running motion's scale; it restarts at its end.
    if (!busy_) view_.scale = Vec2{1, 1} * idle_scale();
    // The book pose keeps busy_ set but does breathe, hence the second condition.
    if (!busy_ || in_book_) _start_breath();
}

// While busy only the flags change; the running motion keeps its steps, and the next one is built
// from the new values.
void AvatarMachine::set_pet(bool has_poses, bool walk_family_ok) {
    has_poses_ = has_poses;
    walk_family_ok_ = walk_family_ok;
    if (!busy_) show_pose("sit");
}

// Limits a sideways offset so the figure stays inside the box. With base_x_ 50, box_w_ 400 and
// fig_w_ 300, a wish of 90 means x = 140, which is cut to 100, and 50 comes back. A box no wider
// than the figure gives 0.
float AvatarMachine::clamp_dx(float dx) const {
    const float x = std::clamp(base_x_ + dx, 0.f, std::max(0.f, box_w_ - fig_w_));
    return x - base_x_;
}

// ---- the per-frame update ----------------------------------------------------

void AvatarMachine::tick(double dt) {
    if (dt < 0) dt = 0;
    // Moved on before the motion: a clip that starts during advance_motion() sets this clock
    // itself, and adding dt afterwards would count the time twice.
    segment_clock_ += dt;
    advance_motion(dt);
    // Cleared so that a clip started between two ticks begins at its first frame.
    tick_left_ = 0;
    update_frame();
    advance_breath(dt);
    advance_prop(dt);
    // Idle behaviour needs a figure that is free and already laid out; the ambient timer stands
    // still otherwise.
    if (busy_ || resting_ || crying_ || box_w_ <= 1 || fig_w_ <= 0) return;
    ambient_timer_ -= dt;
    if (ambient_timer_ <= 0) _random_ambient();
}

void AvatarMachine::update_frame() {
    if (view_.show != AvatarView::Show::clip || segment_.frames.empty()) return;
    const auto n = static_cast<int64_t>(segment_.frames.size());
    // The small addend keeps rounding from showing a frame late: a product of 2.9999999 still
    // counts as frame 3.
    auto idx = static_cast<int64_t>(std::floor(segment_clock_ * segment_.fps + 1e-6));
    if (idx >= n) {
        if (segment_.loop_from >= 0 && segment_.loop_from < n) {
            // Wraps within the tail only. With 10 entries and loop_from 7, positions 10, 11, 12
            // and 13 become 7, 8, 9 and 7.
            idx = segment_.loop_from + (idx - n) % (n - segment_.loop_from);
        } else {
            // Without a valid loop start the last picture stays.
            idx = n - 1;
        }
    }
    view_.frame = segment_.frames[static_cast<std::size_t>(idx)];
}

std::array<float, 4> AvatarMachine::current(Channel c) const {
    switch (c) {
        case Channel::offset: return {view_.offset.x, view_.offset.y, 0, 0};
        case Channel::rotation: return {view_.rotation, 0, 0, 0};
        case Channel::scale: return {view_.scale.x, view_.scale.y, 0, 0};
        case Channel::tint: return {motion_tint_.r, motion_tint_.g, motion_tint_.b, motion_tint_.a};
    }
    return {};
}

void AvatarMachine::apply(const Track& t, double k) {
    std::array<float, 4> v{};
    for (std::size_t i = 0; i < 4; ++i) v[i] = t.from[i] + (t.to[i] - t.from[i]) * static_cast<float>(k);
    switch (t.channel) {
        case Channel::offset: view_.offset = {v[0], v[1]}; break;
        case Channel::rotation: view_.rotation = v[0]; break;
        case Channel::scale: view_.scale = {v[0], v[1]}; break;
        case Channel::tint:
            motion_tint_ = {v[0], v[1], v[2], v[3]};
            // The two tints are multiplied, so a flash during sickness keeps the sick colour and
            // leaves it in place afterwards.
            view_.tint = sick_tint_ * motion_tint_;
            break;
    }
}

// Plays the motion for dt seconds and passes unused time on from step to step. With dt 0.3, steps
// of 0.12 and 0.15 both finish and the third gets 0.03, so the length of a motion does not depend
// on the frame rate. The guard bounds the number of passes in one call.
void AvatarMachine::advance_motion(double dt) {
    double left = dt;
    // A step's actions may start another motion; then that one takes the rest of the time.
    for (int guard = 0; guard < 10000 && motion_.kind != MotionKind::none; ++guard) {
        if (motion_.current >= motion_.steps.size()) {
            motion_ = Motion{};
            break;
        }
        // This reference dies as soon as an action replaces or stops the motion, so nothing may
        // use it after the actions until the serial has been compared.
        Step& step = motion_.steps[motion_.current];
        if (!motion_.started) {
            motion_.started = true;
            motion_.elapsed = 0;
            const uint64_t serial = motion_serial_;
            // Run from a local list: an action that ends the motion frees its steps.
            std::vector<std::function<void()>> actions = std::move(step.actions);
            tick_left_ = left;  // a clip started now has already run this long
            for (auto& act : actions) {
                act();
                // The remaining actions belonged to a motion that is gone; running them would
                // disturb its successor.
                if (motion_serial_ != serial) break;
            }
            if (motion_serial_ != serial) continue;
            // Start values are read after the actions, so a track sets out from what they have
            // just set, such as a new scale, and follows the step before without a jump.
            for (Track& t : step.tracks) t.from = current(t.channel);
        }
        const double use = std::min(left, step.seconds - motion_.elapsed);
        motion_.elapsed += use;
        left -= use;
        for (const Track& t : step.tracks) {
            // A track may be shorter than its step and then rests at its target; one of zero
            // length goes there at once.
            const double k = t.seconds > 0 ? std::min(1.0, motion_.elapsed / t.seconds) : 1.0;
            apply(t, ease_value(t.ease, k));
        }
        // The tolerance lets a step end whose elapsed time falls short only by rounding.
        if (motion_.elapsed + 1e-9 < step.seconds) break;
        // The next step starts at once, even with no time left this frame.
        ++motion_.current;
        motion_.started = false;
    }
}

// Swings between the idle size and a figure 1.5% wider and 1% lower, one leg each way. The first
// leg starts from whatever scale _start_breath() found; later legs start from the exact end of the
// one before.
void AvatarMachine::advance_breath(double dt) {
    if (!breath_on_) return;
    breath_t_ += dt;
    // A loop, not a single test, so a long pause may pass several legs at once and still land on
    // the right one.
    while (breath_t_ >= BREATH_LEG_SEC) {
        breath_t_ -= BREATH_LEG_SEC;
        breath_leg_ ^= 1;
        breath_from_ = breath_leg_ == 0 ? Vec2{1, 1} * static_cast<float>(IDLE_SCALE * breath_g_)
                                        : Vec2{1.015f, 0.99f} * static_cast<float>(IDLE_SCALE * breath_g_);
    }
    const Vec2 to = (breath_leg_ == 0 ? Vec2{1.015f, 0.99f} : Vec2{1, 1}) * static_cast<float>(IDLE_SCALE * breath_g_);
    const float k = static_cast<float>(ease_value(Ease::sine_in_out, breath_t_ / BREATH_LEG_SEC));
    view_.scale = breath_from_ + (to - breath_from_) * k;
}

// Shown, a prop fades in over 0.18 seconds while it grows from 0.6 of its size. Hidden, it keeps
// its kind for another 0.2 seconds, as the view needs a picture to fade.
void AvatarMachine::advance_prop(double dt) {
    if (prop_kind_ == PropKind::none) return;
    prop_t_ += dt;
    if (prop_shown_) {
        view_.prop_opacity = static_cast<float>(std::min(1.0, prop_t_ / 0.18));
        view_.prop_scale = 0.6f + 0.4f * static_cast<float>(ease_value(Ease::back_out, prop_t_ / 0.22));
    } else {
        // Scaled by the opacity already reached, so a prop hidden while still fading in does not
        // flash up first.
        view_.prop_opacity = static_cast<float>(std::max(0.0, 1.0 - prop_t_ / 0.2)) * view_.prop_opacity;
        if (prop_t_ >= 0.2) {
            prop_kind_ = PropKind::none;
            view_.prop = PropKind::none;
            view_.prop_opacity = 0;
        }
    }
}

// ---- primitives ------------------------------------------------------------------

void AvatarMachine::_new_tw(MotionKind kind, std::vector<Step> steps) {
    motion_ = Motion{};
    motion_.kind = kind;
    motion_.steps = std::move(steps);
    // Tells an advance_motion() further up the call stack that the step it was running no longer
    // exists.
    ++motion_serial_;
    // The first step starts now, so the picture it shows is right this frame.
    advance_motion(0);
}

// Adds a step of no length whose action is _after_motion(), so the figure is let go in the same
// tick in which the last real step ends.
void AvatarMachine::_new_tw_then_settle(MotionKind kind, std::vector<Step> steps) {
    Step end;
    end.actions.push_back([this] { _after_motion(); });
    steps.push_back(std::move(end));
    _new_tw(kind, std::move(steps));
}

void AvatarMachine::stop_motion() {
    motion_ = Motion{};
    ++motion_serial_;
}

// Takes the figure over for a new motion, whatever was running. It leaves resting_ and
// punished_lock_ alone: care given during rest then ends in _after_motion(), which puts the figure
// back to rest. Callers that want crying_ or in_book_ set must set them after this call, which
// clears both.
void AvatarMachine::_interrupt() {
    busy_ = true;
    crying_ = false;
    in_book_ = false;
    _stop_breath();
    stop_motion();
    view_.offset = {};
    view_.rotation = 0;
    // Back to the idle size (not full size), so a care animation never
    // starts with a jump.
    view_.scale = Vec2{1, 1} * idle_scale();
    view_.pivot_height = -1;
    motion_tint_ = Color::white();
    view_.tint = sick_tint_;
}

// The common end of care, ambient and waking motions, also called directly when a clip has no
// frames, since busy_ would otherwise stay set. Rest and punishment come before crying, and crying
// before the sitting idle state.
void AvatarMachine::_after_motion() {
    _hide_prop();
    stop_motion();
    view_.offset = {};
    view_.rotation = 0;
    view_.scale = Vec2{1, 1} * idle_scale();
    view_.mirror = false;
    view_.pivot_height = -1;
    busy_ = false;
    if (resting_) {
        // Both calls go through _interrupt(), which sets busy_ again. They hold their picture
        // without a settling step, so this does not call itself in a circle.
        if (punished_lock_) set_punished(true);
        else set_resting(true);
        return;
    }
    // The fact is asked anew here, because set_distressed() refuses to start crying while a motion
    // is running.
    if (facts_.is_distressed && facts_.is_distressed() && has_clip("cry")) {
        crying_ = true;
        _play_frame_clip_and_hold("cry", 12, IDLE_SCALE);
        return;
    }
    show_pose("sit");
    ambient_timer_ = rng_.range_f(2.5, 4.5);
    _start_breath();
}

void AvatarMachine::_start_breath() {
    breath_on_ = true;
    breath_leg_ = 0;
    breath_t_ = 0;
    // Growth is read once for the whole run of breathing; a changed growth shows in it only after
    // the next start.
    breath_g_ = growth();
    breath_from_ = view_.scale;
}

void AvatarMachine::_stop_breath() { breath_on_ = false; }

void AvatarMachine::show_pose(std::string pose) {
    view_.show = AvatarView::Show::pose;
    view_.pose = std::move(pose);
    // Goes up even when the same pose is shown again, so a repeat can be told from no change.
    ++view_.pose_serial;
    segment_.frames.clear();
}

void AvatarMachine::show_segment(std::string clip, std::vector<int> frames, double fps, int loop_from) {
    segment_.clip = std::move(clip);
    segment_.frames = std::move(frames);
    segment_.fps = fps;
    segment_.loop_from = loop_from;
    segment_.serial = ++segment_serial_;
    // Inside a tick this is the time left when the step began, so the clip stays level with the
    // motion that started it; outside it is 0.
    segment_clock_ = tick_left_;
    view_.show = AvatarView::Show::clip;
    update_frame();
}

// Takes a clip's own scale times growth, whereas grow() counts from the idle size, where 1.0 means
// no change.
void AvatarMachine::set_scale_now(float s) { view_.scale = Vec2{s, s} * static_cast<float>(growth()); }

void AvatarMachine::_show_prop(PropKind kind) {
    prop_kind_ = kind;
    prop_shown_ = true;
    prop_t_ = 0;
    view_.prop = kind;
    view_.prop_opacity = 0;
    view_.prop_scale = 0.6f;
}

void AvatarMachine::_hide_prop() {
    // A second call must not restart a fade that is already running.
    if (prop_kind_ == PropKind::none || !prop_shown_) return;
    prop_shown_ = false;
    prop_t_ = 0;
}

void AvatarMachine::queue_sound(std::string path, double db) { sounds_.push_back({std::move(path), db}); }

AvatarMachine::Step AvatarMachine::wait_step(double seconds) {
    Step s;
    s.seconds = seconds;
    return s;
}

// The empty last field is the start value, which advance_motion() fills in when the step begins;
// the target is an absolute offset, not a distance.
AvatarMachine::Track AvatarMachine::move(Vec2 to, double s, Ease e) {
    return Track{Channel::offset, {to.x, to.y, 0, 0}, s, e, {}};
}

AvatarMachine::Track AvatarMachine::turn(float to, double s, Ease e) {
    return Track{Channel::rotation, {to, 0, 0, 0}, s, e, {}};
}

AvatarMachine::Track AvatarMachine::grow(float rel, double s, Ease e) const {
    const float v = rel * idle_scale();
    return Track{Channel::scale, {v, v, 0, 0}, s, e, {}};
}

AvatarMachine::Track AvatarMachine::tint_to(Color c, double s, Ease e) {
    return Track{Channel::tint, {c.r, c.g, c.b, c.a}, s, e, {}};
}

// ---- clip players -------------------------------------------------------------------

AvatarMachine::Step AvatarMachine::clip_step(std::string_view clip, std::vector<int> frames, double fps) {
    Step s;
    s.seconds = static_cast<double>(frames.size()) / fps;
    std::string name(clip);
    // The frames are moved out on the call, which is enough because a step's actions run once.
    s.actions.push_back([this, name, frames = std::move(frames), fps]() mutable {
        show_segment(name, std::move(frames), fps);
    });
    return s;
}

// Plays a clip once, repeats its tail if asked, and settles. With 20 frames, tail_frames 4 and
// tail_loops 2, frames 17 to 20 are added twice: 28 entries, or about 2.3 seconds at 12 a second.
// A clip without frames settles at once.
void AvatarMachine::_play_frame_clip(std::string_view clip, MotionKind kind, double fps, double scale,
                                   int tail_frames, int tail_loops) {
    const int n = frames_of(clip);
    if (n <= 0) {
        _after_motion();
        return;
    }
    std::vector<int> frames = frame_range(1, n);
    if (tail_loops > 0 && tail_frames > 0) {
        const int t = std::max(1, n - tail_frames + 1);
        for (int l = 0; l < tail_loops; ++l)
            for (int i = t; i <= n; ++i) frames.push_back(i);
    }
    std::vector<Step> steps;
    Step play = clip_step(clip, std::move(frames), fps);
    const auto s = static_cast<float>(scale);
    // Put before the action that shows the clip, so size and picture change together.
    play.actions.insert(play.actions.begin(), [this, s] { set_scale_now(s); });
    steps.push_back(std::move(play));
    _new_tw_then_settle(kind, std::move(steps));
}

// Starts a clip that stays until another motion replaces it; no settling step follows. False means
// there are no frames, and then the scale, picture and motion are left as they were.
bool AvatarMachine::_play_frame_clip_and_hold(std::string_view clip, double fps, double scale) {
    const int n = frames_of(clip);
    if (n <= 0) return false;
    set_scale_now(static_cast<float>(scale));
    Step hold;
    hold.seconds = FOREVER;
    std::string name(clip);
    hold.actions.push_back([this, name, n, fps] { show_segment(name, frame_range(1, n), fps); });
    _new_tw(MotionKind::hold, {std::move(hold)});
    return true;
}

bool AvatarMachine::_play_frame_clip_and_loop_tail(std::string_view clip, double fps, double scale, int tail_frames) {
    const int n = frames_of(clip);
    if (n <= 0) return false;
    set_scale_now(static_cast<float>(scale));
    // The inner max makes the tail at least one frame long, the outer one keeps it from starting
    // before frame 1.
    const int t = std::max(1, n - std::max(1, tail_frames) + 1);
    Step loop;
    loop.seconds = FOREVER;
    std::string name(clip);
    loop.actions.push_back([this, name, n, t, fps] {
        std::vector<int> frames = frame_range(1, n);
        for (int i = t; i <= n; ++i) frames.push_back(i);
        // The loop start is an index into the list, not a frame number. With 40 frames and a tail
        // of 8, frames 33 to 40 are added at index 40; after the last entry the clip goes back
        // there and repeats 33 to 40.
        show_segment(name, std::move(frames), fps, n);
    });
    _new_tw(MotionKind::hold, {std::move(loop)});
    return true;
}

void AvatarMachine::play_row_once(std::string_view clip, MotionKind kind) {
    const ClipRow* row = clip_row(clip, adult());
    if (!row) {
        _after_motion();
        return;
    }
    _play_frame_clip(clip, kind, row->fps, row->scale, row->tail_frames, row->tail_loops);
}

// ---- ambient behaviour -----------------------------------------------------------

void AvatarMachine::_random_ambient() {
    if (adult() && has_clip("sniff") && has_clip("playbow")) {
        // The index only counts up; the remainder turns it into a place in the cycle.
        const AmbientStep step = ADULT_AMBIENT_CYCLE[static_cast<std::size_t>(ambient_cycle_index_) % ADULT_AMBIENT_CYCLE.size()];
        ++ambient_cycle_index_;
        switch (step) {
            case AmbientStep::WANDER_RIGHT: _act_wander(1); break;
            case AmbientStep::WANDER_LEFT: _act_wander(-1); break;
            case AmbientStep::SNIFF_RIGHT: _act_sniff(true); break;
            case AmbientStep::PLAYBOW: _act_playbow(); break;
            case AmbientStep::SNIFF_LEFT: _act_sniff(false); break;
        }
        return;
    }
    const double r = rng_.uniform();
    if (r < 0.4) _act_idle();
    else if (r < 0.85 || !has_clip("playbow")) _act_wander();
    else _act_playbow();
}

// Only sets the timer anew, so the breathing goes on undisturbed; the other acts have it set by
// _after_motion().
void AvatarMachine::_act_idle() { ambient_timer_ = rng_.range_f(3.0, 5.5); }

void AvatarMachine::_act_playbow() {
    busy_ = true;
    _stop_breath();
    if (adult()) queue_sound(ADULT_PLAYBOW_BARK_SFX, -6);
    play_row_once("playbow", MotionKind::ambient);
}

void AvatarMachine::_act_sniff(bool mirrored) {
    busy_ = true;
    _stop_breath();
    view_.mirror = mirrored;
    play_row_once("sniff", MotionKind::ambient);
}

// Builds a whole outing in advance: out to one side, a pause, and back to the middle. With a long
// enough walk clip the figure also stands up and sits down at both ends. A forced direction of 0
// means a random side.
void AvatarMachine::_act_wander(int forced_direction) {
    busy_ = true;
    _stop_breath();
    const int dir = forced_direction != 0 ? forced_direction : (rng_.uniform() < 0.5 ? 1 : -1);
    const double dist = rng_.range_f(WANDER_MIN, WANDER);
    const float target = clamp_dx(static_cast<float>(dir * dist));
    // Read from the clamped target, so that the side the figure faces agrees with the way it
    // really goes.
    const bool facing_out = target < 0;
    const int n = frames_of("walk");
    const WalkPoints wp = walk_points(adult());
    // The sit-down frames are the clip's last part; a shorter clip lacks them, and _trot() then
    // does without the clip by the same test.
    const bool transitions = n >= wp.sit_down_start;
    const bool is_adult = adult();

    std::vector<Step> steps;
    Step start;
    start.actions.push_back([this, facing_out] { view_.mirror = facing_out; });
    steps.push_back(std::move(start));
    if (transitions) {
        Step up = clip_step("walk", frame_range(1, wp.loop_start), wp.fps);
        const auto s = static_cast<float>(wp.scale);
        up.actions.insert(up.actions.begin(), [this, s, is_adult] {
            set_scale_now(s);
            if (is_adult) queue_sound(ADULT_WALK_FOOTSTEPS_SFX, -10);
        });
        steps.push_back(std::move(up));
    }
    _trot(steps, 0, target);
    if (transitions) {
        Step down = clip_step("walk", frame_range(wp.sit_down_start, n), wp.fps);
        // The figure turns round as it sits down at the far end, so it already faces home when it
        // gets up.
        down.actions.insert(down.actions.begin(), [this, facing_out] { view_.mirror = !facing_out; });
        steps.push_back(std::move(down));
        // The pause is drawn while the list is built, so the outing is fixed before its first
        // step.
        steps.push_back(wait_step(rng_.range_f(1.0, 2.0)));
        steps.push_back(clip_step("walk", frame_range(1, wp.loop_start), wp.fps));
    } else {
        steps.push_back(wait_step(rng_.range_f(0.15, 0.4)));
        Step about;
        about.actions.push_back([this, facing_out] { view_.mirror = !facing_out; });
        steps.push_back(std::move(about));
    }
    _trot(steps, target, 0);
    if (transitions) {
        Step down = clip_step("walk", frame_range(wp.sit_down_start, n), wp.fps);
        down.actions.insert(down.actions.begin(), [this] { view_.mirror = false; });
        steps.push_back(std::move(down));
    }
    _new_tw_then_settle(MotionKind::ambient, std::move(steps));
}

void AvatarMachine::_trot(std::vector<Step>& steps, float from_dx, float to_dx) {
    const WalkPoints wp = walk_points(adult());
    const int n_walk = frames_of("walk");
    const float d = std::fabs(to_dx - from_dx);
    const int L = wp.loop_length();
    const bool with_clip = n_walk >= wp.sit_down_start;
    const bool with_poses = !with_clip && walk_family_ok_ && pose_exists("walka") && pose_exists("walkb");
    const int by_distance = static_cast<int>(std::floor(d / 26));
    // At least one full walk loop, or two hops, however short the way. A way of 130 without the
    // clip gives floor(130 / 26) = 5 hops.
    const int n = with_clip ? std::max(L, by_distance) : std::max(2, by_distance);
    if (with_clip) {
        std::vector<int> frames;
        frames.reserve(static_cast<std::size_t>(n));
        // Runs through the loop part again and again: with a loop of 8 and 10 steps, the last two
        // show its first two frames.
        for (int k = 0; k < n; ++k) frames.push_back(wp.loop_start + (k % L));
        const double fps = 1.0 / wp.step_seconds;
        for (int i = 0; i < n; ++i) {
            const float x = from_dx + (to_dx - from_dx) * static_cast<float>(i + 1) / static_cast<float>(n);
            Step s;
            s.seconds = wp.step_seconds;
            // The list covers all the steps, so it is shown once; showing it in each step would
            // set the clip back to its first frame.
            if (i == 0) s.actions.push_back([this, frames, fps] { show_segment("walk", frames, fps); });
            s.tracks.push_back(move({x, 0}, wp.step_seconds));
            steps.push_back(std::move(s));
        }
        return;
    }
    for (int i = 0; i < n; ++i) {
        const float x = from_dx + (to_dx - from_dx) * static_cast<float>(i + 1) / static_cast<float>(n);
        Step up;
        up.seconds = 0.045;
        // The picture changes every second hop: walka on the first, walkb on the third, walka on
        // the fifth.
        if (with_poses && i % 2 == 0) {
            std::string pose = (i / 2) % 2 == 0 ? "walka" : "walkb";
            up.actions.push_back([this, pose] { show_pose(pose); });
        }
        // All the way forward is covered while rising; the second half comes straight down.
        up.tracks.push_back(move({x, -9}, 0.045));
        steps.push_back(std::move(up));
        Step down;
        down.seconds = 0.045;
        down.tracks.push_back(move({x, 0}, 0.045));
        steps.push_back(std::move(down));
    }
}

// ---- care animations -------------------------------------------------------------------

void AvatarMachine::play_feed() {
    _interrupt();
    if (has_clip("eat")) {
        play_row_once("eat", MotionKind::care);
        return;
    }
    _play_at_bowl(FEED_AT_BOWL);
}

// Eating or drinking without the clip: with poses, the still picture at
// the bowl nods over it; without, the one picture dips to the bowl, swings
// between two depths and rises; eating ends in a little hop of joy.
void AvatarMachine::_play_at_bowl(const BowlMotion& m) {
    std::vector<Step> steps;
    auto bob = [&](float to, double secs) {
        Step s;
        s.seconds = secs;
        s.tracks.push_back(move({0, to}, secs));
        steps.push_back(std::move(s));
    };
    float hop = m.hop_without_poses;
    if (has_poses_) {
        Step first;
        const bool own_bowl = pose_exists("eatbowl");
        // A picture with its own bowl makes the food prop needless, but water is still shown
        // beside it, since that bowl belongs to the eating picture.
        const PropKind prop = own_bowl && !m.prop_beside_own_bowl ? PropKind::none : m.prop;
        first.actions.push_back([this, own_bowl, prop] {
            show_pose(own_bowl ? "eatbowl" : "eat");
            if (prop != PropKind::none) _show_prop(prop);
        });
        steps.push_back(std::move(first));
        for (int i = 0; i < m.nods; ++i) {
            bob(m.nod_depth, m.nod_seconds);
            bob(0, m.nod_seconds);
        }
        Step hide;
        // Hidden before the hop, so the prop starts to fade while the figure still moves; the call
        // in _after_motion() then changes nothing.
        hide.actions.push_back([this] { _hide_prop(); });
        steps.push_back(std::move(hide));
        hop = m.hop_with_poses;
    } else {
        Step dip;
        dip.seconds = m.dip_seconds;
        dip.tracks.push_back(move({0, m.dip_depth}, m.dip_seconds));
        if (m.dip_tilt != 0) dip.tracks.push_back(turn(m.dip_tilt, m.dip_seconds));
        steps.push_back(std::move(dip));
        for (int i = 0; i < m.swings; ++i) {
            bob(m.swing_to, m.swing_seconds);
            bob(m.dip_depth, m.swing_seconds);
        }
        Step rise;
        rise.seconds = m.rise_seconds;
        // The tilt is gone after 0.15 seconds, within the longer rise.
        if (m.dip_tilt != 0) rise.tracks.push_back(turn(0, 0.15));
        rise.tracks.push_back(move({0, 0}, m.rise_seconds));
        steps.push_back(std::move(rise));
    }
    if (hop > 0) {
        Step big;
        big.seconds = 0.12;
        big.tracks.push_back(grow(hop, 0.12, Ease::back_out));
        Step back;
        back.seconds = 0.15;
        // 1.0 is the idle size, so the motion ends on the scale _after_motion() sets.
        back.tracks.push_back(grow(1.0f, 0.15));
        steps.push_back(std::move(big));
        steps.push_back(std::move(back));
    }
    _new_tw_then_settle(MotionKind::care, std::move(steps));
}

void AvatarMachine::play_play() {
    _interrupt();
    ++play_click_count_;
    const bool rope = has_clip("play_rope"), shake = has_clip("play_shake");
    // With both clips the odd calls show the rope and the even ones the shake; with only one of
    // them, that one plays each time.
    if ((play_click_count_ % 2 == 1 && rope) || (rope && !shake)) {
        _play_frame_clip("play_rope", MotionKind::care, 12, 0.897);
        return;
    }
    if (shake) {
        _play_frame_clip("play_shake", MotionKind::care, 12, IDLE_SCALE);
        return;
    }
    std::vector<Step> steps;
    if (has_poses_) {
        const bool wag = pose_exists("playwag");
        for (int i = 0; i < 3; ++i) {
            Step left;
            left.seconds = 0.2;
            left.actions.push_back([this] {
                show_pose("play");
                // Moves the pivot for the swaying; _after_motion() and _interrupt() put it back to
                // -1.
                view_.pivot_height = 0.7f;
            });
            left.tracks.push_back(turn(-0.14f, 0.2));
            left.tracks.push_back(move({-14, -6}, 0.2));
            Step right;
            right.seconds = 0.2;
            if (wag) right.actions.push_back([this] { show_pose("playwag"); });
            right.tracks.push_back(turn(0.14f, 0.2));
            right.tracks.push_back(move({10, 0}, 0.2));
            steps.push_back(std::move(left));
            steps.push_back(std::move(right));
        }
        Step last;
        last.seconds = 0.12;
        last.actions.push_back([this] { show_pose("play"); });
        last.tracks.push_back(turn(0, 0.12));
        last.tracks.push_back(move({0, 0}, 0.12));
        steps.push_back(std::move(last));
    } else {
        for (int dir : {1, -1, 1}) {
            // Three leaps, right, left and right, each to a place measured from the middle and
            // kept inside the box.
            const float x = clamp_dx(72.f * static_cast<float>(dir));
            Step up;
            up.seconds = 0.16;
            up.actions.push_back([this, dir] { view_.mirror = dir < 0; });
            up.tracks.push_back(move({x, -28}, 0.16, Ease::sine_out));
            Step down;
            down.seconds = 0.16;
            down.tracks.push_back(move({x, 0}, 0.16, Ease::sine_in));
            steps.push_back(std::move(up));
            steps.push_back(std::move(down));
        }
        Step home;
        home.seconds = 0.2;
        home.actions.push_back([this] { view_.mirror = false; });
        home.tracks.push_back(move({0, 0}, 0.2));
        steps.push_back(std::move(home));
        // The middle turn gets more time because it swings from 0.09 to -0.09, twice the way of
        // the others.
        constexpr std::pair<float, double> WIGGLE[] = {{0.09f, 0.1}, {-0.09f, 0.16}, {0.f, 0.1}};
        for (auto [r, secs] : WIGGLE) {
            Step t;
            t.seconds = secs;
            t.tracks.push_back(turn(r, secs));
            steps.push_back(std::move(t));
        }
    }
    _new_tw_then_settle(MotionKind::care, std::move(steps));
}

void AvatarMachine::play_drink() {
    _interrupt();
    if (has_clip("drink")) {
        play_row_once("drink", MotionKind::care);
        return;
    }
    if (has_clip("eat")) {
        // Comes after _interrupt() and stays through the borrowed eating clip until
        // _after_motion() hides it.
        _show_prop(PropKind::water);
        const ClipRow* row = clip_row("eat", adult());
        _play_frame_clip("eat", MotionKind::care, row->fps, row->scale);
        return;
    }
    _play_at_bowl(DRINK_AT_BOWL);
}

void AvatarMachine::play_pet_me() {
    _interrupt();
    if (has_clip("pet")) {
        play_row_once("pet", MotionKind::care);
        return;
    }
    std::vector<Step> steps;
    for (int i = 0; i < 3; ++i) {
        // Each turn starts from the angle the one before reached, so the six turns and the return
        // make one rocking of 0.7 seconds.
        for (float r : {0.06f, -0.06f}) {
            Step s;
            s.seconds = 0.1;
            s.tracks.push_back(turn(r, 0.1));
            steps.push_back(std::move(s));
        }
    }
    Step home;
    home.seconds = 0.1;
    home.tracks.push_back(turn(0, 0.1));
    steps.push_back(std::move(home));
    _new_tw_then_settle(MotionKind::care, std::move(steps));
}

void AvatarMachine::play_walk() {
    _interrupt();
    if (has_clip("walk")) {
        // In place, at the walk's own size, so the figure keeps its size.
        _play_frame_clip("walk", MotionKind::care, 12, walk_points(adult()).scale);
        return;
    }
    const float target = clamp_dx(90);
    std::vector<Step> steps;
    if (has_poses_) {
        // Out on the two walk pictures in turn, and back with the other first.
        for (int i = 0; i < 8; ++i) {
            const bool out = i < 4;
            std::string pose = (i % 2 == 0) == out ? "walka" : "walkb";
            // With a target of 90 the stops are 22.5, 45, 67.5 and 90, then 67.5, 45, 22.5 and 0.
            const float at = target * static_cast<float>(out ? i + 1 : 7 - i) / 4;
            Step s;
            s.seconds = 0.15;
            s.actions.push_back([this, pose] { show_pose(pose); });
            s.tracks.push_back(move({at, 0}, 0.15));
            steps.push_back(std::move(s));
        }
    } else {
        Step out;
        out.seconds = 0.5;
        out.actions.push_back([this] { view_.mirror = false; });
        out.tracks.push_back(move({target, 0}, 0.5));
        Step back;
        back.seconds = 0.5;
        back.actions.push_back([this] { view_.mirror = true; });
        back.tracks.push_back(move({0, 0}, 0.5));
        steps.push_back(std::move(out));
        steps.push_back(std::move(back));
        Step off;
        off.actions.push_back([this] { view_.mirror = false; });
        steps.push_back(std::move(off));
    }
    _new_tw_then_settle(MotionKind::care, std::move(steps));
}

// ---- held states ------------------------------------------------------------------------

void AvatarMachine::set_resting(bool resting) {
    if (resting) {
        resting_ = true;
        punished_lock_ = false;
        _interrupt();
        if (has_clip("rest_sleep")) {
            const ClipRow* row = clip_row("rest_sleep", adult());
            // Grown, the figure repeats the last frames of its sleep clip; otherwise the clip is
            // started once and held.
            if (adult()) _play_frame_clip_and_loop_tail("rest_sleep", row->fps, row->scale, ADULT_SLEEP_LOOP_TAIL_FRAMES);
            else _play_frame_clip_and_hold("rest_sleep", 12, IDLE_SCALE);
        } else if (has_poses_ && pose_exists("sleep")) {
            show_pose("sleep");
        } else if (has_poses_) {
            show_pose("lie");
        }
        return;
    }
    // Cleared before the wake clip, as _after_motion() would otherwise send the figure back to
    // rest.
    resting_ = false;
    punished_lock_ = false;
    if (adult() && has_clip("wake")) {
        play_row_once("wake", MotionKind::waking);
        return;
    }
    _after_motion();
}

// Punishment is a rest with a second flag, so it shares the rules of rest, and state() tells them
// apart. The end counts as waking and settles through _after_motion(), also when the exit clip has
// no frames.
void AvatarMachine::set_punished(bool punished) {
    if (punished) {
        resting_ = true;
        punished_lock_ = true;
        _interrupt();
        _play_frame_clip_and_hold("punish_enter", 12, PUNISH_CLIP_SCALE);
        return;
    }
    resting_ = false;
    punished_lock_ = false;
    _interrupt();
    _play_frame_clip("punish_exit", MotionKind::waking, 12, PUNISH_CLIP_SCALE);
}

void AvatarMachine::set_distressed(bool distressed) {
    // Asked on every refresh: the unchanged answer first, before the clip
    // lookup that reads folders.
    if (distressed == crying_) return;
    if (!has_clip("cry")) return;
    // Nothing is lost by refusing here: _after_motion() asks for the distress itself once the
    // figure is free.
    if (distressed && (resting_ || busy_)) return;
    if (distressed) {
        _interrupt();
        // Must follow _interrupt(), which clears it.
        crying_ = true;
        _play_frame_clip_and_hold("cry", 12, IDLE_SCALE);
        return;
    }
    crying_ = false;
    // Asks the distress fact again, so crying resumes if that fact still holds.
    _after_motion();
}

// Applied at once over the tint of a running motion; apply() does the same on later ticks.
void AvatarMachine::set_sick(bool sick) {
    sick_tint_ = sick ? SICK_TINT : Color::white();
    view_.tint = sick_tint_ * motion_tint_;
}

// Cuts a running motion short and goes straight to the state that would have followed it, be it
// rest, crying or sitting.
void AvatarMachine::settle_for_growth_popup() {
    _interrupt();
    _after_motion();
}

// Eases the figure from the old size to the new and returns the length, so the caller can time
// what follows. Becoming adult adds a flash of two parts, 0.35 of the growth time each, 1.7 times
// the growth time in all.
double AvatarMachine::play_growth(double old_mult, double new_mult, bool becomes_adult) {
    busy_ = true;
    _stop_breath();
    stop_motion();
    // The figure grows sitting, whatever was showing before.
    view_.offset = {};
    view_.rotation = 0;
    view_.mirror = false;
    view_.pivot_height = -1;
    if (view_.show != AvatarView::Show::pose) show_pose("sit");
    view_.scale = Vec2{1, 1} * static_cast<float>(IDLE_SCALE * old_mult);
    std::vector<Step> steps;
    Step scale;
    scale.seconds = GROWTH_ANIM_SEC;
    const auto to = static_cast<float>(IDLE_SCALE * new_mult);
    // Built by hand because grow() multiplies by the present growth, while this motion is given
    // both of its sizes.
    scale.tracks.push_back(Track{Channel::scale, {to, to, 0, 0}, GROWTH_ANIM_SEC, Ease::sine_in_out, {}});
    steps.push_back(std::move(scale));
    double seconds = GROWTH_ANIM_SEC;
    if (becomes_adult) {
        const double flash = 0.35 * GROWTH_ANIM_SEC;
        Step bright;
        bright.seconds = flash;
        // Above 1 the tint brightens the picture beyond its own colours.
        bright.tracks.push_back(tint_to({3, 3, 3, 1}, flash, Ease::quad_out));
        Step back;
        back.seconds = flash;
        // The sitting picture is set anew at the brightest moment, so that a change of picture
        // falls under the flash.
        back.actions.push_back([this] { show_pose("sit"); });
        back.tracks.push_back(tint_to(Color::white(), flash, Ease::quad_in));
        steps.push_back(std::move(bright));
        steps.push_back(std::move(back));
        seconds += 2 * flash;
    }
    Step end;
    // Breathing starts from the scale just reached, so the figure keeps its new size without a
    // jump.
    end.actions.push_back([this] {
        stop_motion();
        busy_ = false;
        _start_breath();
    });
    steps.push_back(std::move(end));
    _new_tw(MotionKind::growing, std::move(steps));
    return seconds;
}

// Leaves busy_ set with no motion running: that keeps idle behaviour away, while in_book_ makes
// state() answer book. Breathing goes on, though _interrupt() stopped it, because it is started
// again here.
void AvatarMachine::enter_book_pose() {
    _interrupt();
    in_book_ = true;
    show_pose("sit");
    view_.mirror = true;
    _start_breath();
}

// Needs no settling, as the figure already sits and breathes; clearing busy_ lets the ambient
// timer run again from its new value.
void AvatarMachine::exit_book_pose() {
    busy_ = false;
    in_book_ = false;
    view_.mirror = false;
    ambient_timer_ = rng_.range_f(1.5, 3.0);
}

}  // namespace velmora
