// AvatarMachine: what the puppy figure is doing, what it yields to and what
// comes next, as plain state driven by requests and tick(dt). It knows no
// SDL and no nodes: the figure (PetAvatar) asks it what to show every frame
// (a pose or a clip frame, offset, rotation, scale, mirror, tint, prop) and
// draws exactly that. Randomness is injected, so every choice is testable.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "asset_paths.h"
#include "core/random.h"
#include "engine/ease.h"
#include "engine/math.h"
#include "screens/avatar/clip_table.h"

namespace velmora {

enum class AvatarState { idle, ambient, care, waking, sleeping, punished, crying, growing, book };
std::string_view avatar_state_name(AvatarState s);

// The adult's fixed order of ambient steps.
enum class AmbientStep { WANDER_RIGHT, WANDER_LEFT, SNIFF_RIGHT, PLAYBOW, SNIFF_LEFT };
inline constexpr std::array<AmbientStep, 5> ADULT_AMBIENT_CYCLE = {
    AmbientStep::WANDER_RIGHT, AmbientStep::WANDER_LEFT, AmbientStep::SNIFF_RIGHT, AmbientStep::PLAYBOW,
    AmbientStep::SNIFF_LEFT};

constexpr double WANDER = 220.0;
constexpr double WANDER_MIN = 90.0;
constexpr double GROWTH_ANIM_SEC = 3.0;
constexpr const char* ADULT_PLAYBOW_BARK_SFX = asset::audio::sfx::pet::beagle_playbow_bark_mp3;
constexpr const char* ADULT_WALK_FOOTSTEPS_SFX = asset::audio::sfx::pet::beagle_walk_footsteps_mp3;
constexpr double BREATH_LEG_SEC = 1.4;
inline constexpr Color SICK_TINT{0.78f, 0.85f, 0.8f, 1};

// What the machine needs to know of the pet and of the asset tree; the
// figure answers from the simulation and the files, tests from a table.
struct AvatarFacts {
    std::function<bool()> is_adult;                          // the slot is the adult one
    std::function<int(std::string_view clip)> clip_frames;   // frames of the clip's folder (0: missing)
    std::function<bool(std::string_view pose)> has_pose;     // the slot's own picture of that pose
    std::function<double()> growth;                          // the growth multiplier now
    std::function<bool()> is_distressed;
};

// A run of clip frames handed to the frame player as one piece.
struct ClipSegment {
    std::string clip;
    std::vector<int> frames;  // frame numbers from 1, in showing order
    double fps = 12;
    int loop_from = -1;       // index into frames where an endless repeat starts (-1: hold the last)
    uint64_t serial = 0;      // a new serial for every segment started
};

enum class PropKind { none, food, water };

// Everything the figure shows in this frame.
struct AvatarView {
    enum class Show { keep, pose, clip };
    Show show = Show::keep;  // keep: the picture it already has
    std::string pose;        // for Show::pose
    uint64_t pose_serial = 0;  // bumps whenever a pose is (re)taken, so the slot is looked up afresh
    int frame = 0;           // for Show::clip: the frame number now showing
    Vec2 offset;             // from the rest position, y down
    float rotation = 0;
    Vec2 scale{static_cast<float>(IDLE_SCALE), static_cast<float>(IDLE_SCALE)};  // growth included
    bool mirror = false;
    Color tint = Color::white();  // the sickness tint times the growth flash
    float pivot_height = -1;      // below 0: the pivot sits on the lowest opaque row
    PropKind prop = PropKind::none;
    float prop_opacity = 0;
    float prop_scale = 0.6f;
};

struct BowlMotion;

struct AvatarSound {
    std::string path;
    double volume_db = 0;
};

class AvatarMachine {
public:
    explicit AvatarMachine(AvatarFacts facts, uint64_t seed = 1);
    AvatarMachine(const AvatarMachine&) = delete;
    AvatarMachine& operator=(const AvatarMachine&) = delete;

    // The box the figure lives in (its width and height, layout units).
    void layout(float box_w, float box_h);
    // Breed or age bucket changed: whether the slot has still poses and
    // may walk on the two walk poses; the figure sits unless busy.
    void set_pet(bool has_poses, bool walk_family_ok);

    void tick(double dt);

    // Care requests: never refused; each interrupts whatever runs.
    void play_feed();
    void play_play();
    void play_drink();
    void play_pet_me();
    void play_walk();
    void set_resting(bool resting);
    void set_punished(bool punished);
    void set_distressed(bool distressed);
    void set_sick(bool sick);
    void settle_for_growth_popup();
    // Scales from the old growth to the new one; a flash and the adult sit
    // picture when the pet becomes adult. Seconds it lasts (3.0 or 5.1).
    double play_growth(double old_mult, double new_mult, bool becomes_adult);
    void enter_book_pose();
    void exit_book_pose();

    bool is_hard_locked() const { return resting_; }
    bool is_busy() const { return busy_; }
    bool is_crying() const { return crying_; }
    bool is_breathing() const { return breath_on_; }
    AvatarState state() const;
    const AvatarView& view() const { return view_; }
    const ClipSegment& segment() const { return segment_; }
    // Seconds the current segment has been showing.
    double segment_clock() const { return segment_clock_; }
    // Sounds asked for since the last call, in order.
    std::vector<AvatarSound> take_sounds();

    double ambient_timer() const { return ambient_timer_; }
    int ambient_cycle_index() const { return ambient_cycle_index_; }
    int play_click_count() const { return play_click_count_; }
    Random& rng() { return rng_; }
    // Runs the next ambient action now (the per-frame timer does this).
    void _random_ambient();
    // The ambient actions by themselves.
    void _act_idle();
    void _act_playbow();
    void _act_sniff(bool mirrored);
    void _act_wander(int forced_direction = 0);

private:
    enum class Channel { offset, rotation, scale, tint };
    struct Track {
        Channel channel = Channel::offset;
        std::array<float, 4> to{};
        double seconds = 0;
        Ease ease = Ease::sine_in_out;
        std::array<float, 4> from{};
    };
    struct Step {
        std::vector<std::function<void()>> actions;  // at the step's start
        std::vector<Track> tracks;                   // together, over the step
        double seconds = 0;                          // infinity: holds for ever
    };
    enum class MotionKind { none, ambient, care, waking, hold, growing };
    struct Motion {
        MotionKind kind = MotionKind::none;
        std::vector<Step> steps;
        std::size_t current = 0;
        double elapsed = 0;
        bool started = false;
    };
    static constexpr double FOREVER = std::numeric_limits<double>::infinity();

    AvatarFacts facts_;
    Random rng_;
    AvatarView view_;
    Color sick_tint_ = Color::white();
    Color motion_tint_ = Color::white();
    ClipSegment segment_;
    double segment_clock_ = 0;
    double tick_left_ = 0;  // time of this tick not yet used when a step's actions run
    uint64_t segment_serial_ = 0;
    Motion motion_;
    uint64_t motion_serial_ = 0;
    std::vector<AvatarSound> sounds_;

    float box_w_ = 0, box_h_ = 0, fig_w_ = 0, base_x_ = 0;
    bool has_poses_ = false, walk_family_ok_ = false;
    bool busy_ = false, resting_ = false, punished_lock_ = false, crying_ = false, in_book_ = false;
    double ambient_timer_ = 1.5;
    int ambient_cycle_index_ = 0;
    int play_click_count_ = 0;

    bool breath_on_ = false;
    int breath_leg_ = 0;
    double breath_t_ = 0, breath_g_ = 1;
    Vec2 breath_from_;

    PropKind prop_kind_ = PropKind::none;
    bool prop_shown_ = false;
    double prop_t_ = 0;

    bool adult() const { return facts_.is_adult && facts_.is_adult(); }
    int frames_of(std::string_view clip) const { return facts_.clip_frames ? facts_.clip_frames(clip) : 0; }
    bool has_clip(std::string_view clip) const { return frames_of(clip) > 0; }
    bool pose_exists(std::string_view pose) const { return facts_.has_pose && facts_.has_pose(pose); }
    double growth() const { return facts_.growth ? facts_.growth() : 1.0; }
    float idle_scale() const { return static_cast<float>(IDLE_SCALE * growth()); }
    float clamp_dx(float dx) const;

    // Primitives of every motion.
    void _new_tw(MotionKind kind, std::vector<Step> steps);
    // The steps, then the motion's end (_after_motion).
    void _new_tw_then_settle(MotionKind kind, std::vector<Step> steps);
    void stop_motion();
    void _interrupt();
    void _after_motion();
    void _start_breath();
    void _stop_breath();
    void show_pose(std::string pose);
    void show_segment(std::string clip, std::vector<int> frames, double fps, int loop_from = -1);
    void set_scale_now(float s);
    void _show_prop(PropKind kind);
    void _hide_prop();
    void queue_sound(std::string path, double db);

    // Clip players: once (optionally with its tail repeated), hold, loop the tail.
    void _play_frame_clip(std::string_view clip, MotionKind kind, double fps, double scale, int tail_frames = 0,
                        int tail_loops = 0);
    bool _play_frame_clip_and_hold(std::string_view clip, double fps, double scale);
    bool _play_frame_clip_and_loop_tail(std::string_view clip, double fps, double scale, int tail_frames);
    void play_row_once(std::string_view clip, MotionKind kind);
    Step clip_step(std::string_view clip, std::vector<int> frames, double fps) ;
    void _trot(std::vector<Step>& steps, float from_dx, float to_dx);
    void _play_at_bowl(const BowlMotion& m);

    static Step wait_step(double seconds);
    static Track move(Vec2 to, double s, Ease e = Ease::sine_in_out);
    static Track turn(float to, double s, Ease e = Ease::sine_in_out);
    Track grow(float rel, double s, Ease e = Ease::sine_in_out) const;
    static Track tint_to(Color c, double s, Ease e);

    void advance_motion(double dt);
    void advance_breath(double dt);
    void advance_prop(double dt);
    void update_frame();
    void apply(const Track& t, double k);
    std::array<float, 4> current(Channel c) const;
};

}  // namespace velmora
