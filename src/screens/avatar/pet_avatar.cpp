/*
 * Turns the choices of an AvatarMachine into pictures on screen. Each frame, process ticks the
 * machine, plays its sounds, hands a new run of clip frames to the FramePlayer and then places the
 * figure and its prop from the machine's view. Pictures are found by breed and age slot, with
 * fallbacks where a file is missing. The floor line rests on content_bottom_, measured when a pose
 * or a clip starts and read each time the figure is placed. Nothing is shown until set_pet has
 * named a breed.
 */
#include "screens/avatar/pet_avatar.h"

#include <algorithm>
#include <cstdio>
#include <random>

#include "engine/assets.h"
#include "engine/frame_clip.h"
#include "engine/image.h"
#include "engine/picture.h"
#include "engine/tween.h"
#include "kit/audio_manager.h"
#include "kit/services.h"
#include "services/game_data.h"
#include "services/loc.h"

namespace velmora {

namespace {

struct PoseSuffix {
    std::string_view pose, suffix;
};
constexpr PoseSuffix POSE_SUFFIXES[] = {
    {"sit", "_idle.png"},        {"stand", "_stand_walk.png"},     {"walka", "_walka_walk.png"},
    {"walkb", "_walkb_walk.png"}, {"lie", "_lie_idle.png"},         {"sleep", "_sleep_idle.png"},
    {"eat", "_eat_walk.png"},    {"eatbowl", "_eatbowl_walk.png"}, {"play", "_play_idle.png"},
    {"playwag", "_playwag_idle.png"},
};

// The folder must already end in a slash, as the name is appended directly: frame 7 becomes
// f_007.png.
std::string frame_file(std::string_view dir, int n) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "f_%03d.png", n);
    return std::string(dir) + buf;
}

// The texture key of a picture: its path, or, for one without a path, its
// version, which no other picture shares (an address could be reused by a
// later picture and hit a stale entry).
std::string texture_key(const Image& tex) {
    if (!tex.path().empty()) return tex.path();
    return "@" + std::to_string(tex.version());
}

// Alpha is the top byte of the pixel. With the threshold at 0.05 of 255, which is 12.75, an alpha
// of 13 counts as opaque and 12 does not.
bool opaque(const Image& tex, int x, int y) {
    return static_cast<float>(tex.pixel(x, y) >> 24) / 255.f > PetAvatar::ALPHA_THRESHOLD;
}


uint64_t entropy_seed() {
    std::random_device rd;
    return (static_cast<uint64_t>(rd()) << 32) ^ rd();
}

}  // namespace

AvatarContext AvatarContext::from_services() {
    AvatarContext c;
    c.store = &assets();
    // The services are looked up at each call, so one that is absent means the full frame set here
    // and silence below, not a crash.
    c.lightweight = [] { return services().loc && services().loc->uses_lightweight_assets(); };
    c.play_sfx = [](std::string_view path, double db) {
        if (services().audio) services().audio->play_sfx_path(path, db);
    };
    return c;
}

// The machine asks these questions through the captured this, so it must not outlive the figure;
// it is a member, which ensures that.
AvatarFacts PetAvatar::facts() {
    return AvatarFacts{
        [this] { return _is_adult_slot(); },
        [this](std::string_view clip) { return _clip_frame_count(_clip_dir(clip)); },
        [this](std::string_view pose) {
            const std::string p = _pose_path(pose);
            return !p.empty() && ctx_.store && ctx_.store->exists(p);
        },
        [this] { return ctx_.growth ? ctx_.growth() : 1.0; },
        [this] { return ctx_.is_distressed && ctx_.is_distressed(); },
    };
}

PetAvatar::PetAvatar(AvatarContext ctx, std::string name)
    : Node(std::move(name)), ctx_(std::move(ctx)), machine_(facts(), ctx_.seed ? ctx_.seed : entropy_seed()) {
    pointer_filter = PointerFilter::ignore;
    _sprite = add<Picture>(ImagePtr{}, Fit::contain, "pet_avatar_figure");
    _sprite->pointer_filter = PointerFilter::ignore;
    _prop = add<Picture>(ImagePtr{}, Fit::contain, "pet_avatar_prop");
    _prop->pointer_filter = PointerFilter::ignore;
    _prop->hide();
    if (ctx_.store) player_ = std::make_unique<FramePlayer>(*ctx_.store);
    // Placement depends on the box, so it is redone on a resize and once more a frame after
    // construction.
    keep(resized.connect([this] { _layout(); }));
    after_frames(1, [this] { _layout(); });
}

PetAvatar::~PetAvatar() = default;

// ---- slots and folders -------------------------------------------------------------

std::string PetAvatar::_prefix() const {
    // Without an age query the pet counts as month 0 and gets the puppy slot.
    const int64_t months = ctx_.age_months ? ctx_.age_months() : 0;
    return months < GameData::GROWTH_SCALE_STOP_MONTH ? _breed_id + "_puppy" : _breed_id;
}

// Only builds the path; callers check that the file exists. An unknown pose gives an empty string.
std::string PetAvatar::_pose_path(std::string_view pose) const {
    for (const PoseSuffix& p : POSE_SUFFIXES)
        if (p.pose == pose) return std::string(SPRITE_DIR) + _prefix() + std::string(p.suffix);
    return {};
}

std::string PetAvatar::_clip_dir(std::string_view clip_name) const {
    const bool light = ctx_.lightweight && ctx_.lightweight();
    const std::string base = light ? CLIP_DIR_WEB : CLIP_DIR;
    const std::string prefix = _prefix();
    std::string dir = base + prefix + "_" + std::string(clip_name) + "/";
    // Only an adult falls back, and the first frame alone decides it: without
    // beagle_drink/f_001.png the folder becomes beagle_puppy_drink/.
    if (prefix == _breed_id && !(ctx_.store && ctx_.store->exists(frame_file(dir, 1))))
        dir = base + _breed_id + "_puppy_" + std::string(clip_name) + "/";
    return dir;
}

int PetAvatar::_clip_frame_count(std::string_view dir) const {
    if (!ctx_.store) return 0;
    // Counting stops at the first gap, so frames 1, 2 and 4 give 2.
    int n = 0;
    while (ctx_.store->exists(frame_file(dir, n + 1))) ++n;
    return n;
}

bool PetAvatar::_has_clip(std::string_view clip_name) const {
    return ctx_.store && ctx_.store->exists(frame_file(_clip_dir(clip_name), 1));
}

// ---- the scans -------------------------------------------------------------------------

// The first sampled row from the bottom (or the top) with an opaque pixel;
// -1 when there is none. Columns every twentieth of the width.
static int first_opaque_row(const Image& tex, bool from_bottom) {
    const int w = tex.width(), h = tex.height();
    // A picture 512 wide is sampled at every 25th column, 21 in all; one under 40 wide has each
    // column read, as the step then is 1.
    const int step = std::max(1, w / 20);
    for (int i = 0; i < h; ++i) {
        const int y = from_bottom ? h - 1 - i : i;
        for (int x = 0; x < w; x += step)
            if (opaque(tex, x, y)) return y;
    }
    return -1;
}

float PetAvatar::_content_bottom_fraction(const Image& tex) const {
    const std::string key = texture_key(tex);
    if (auto it = _content_bottom_frac_cache.find(key); it != _content_bottom_frac_cache.end()) return it->second;
    const int y = first_opaque_row(tex, true);
    // The 1 added takes the lower edge of the row: lowest opaque row 479 of 512 gives 480 / 512 =
    // 0.9375. The head scan leaves it out because it wants the upper edge.
    const float f = y < 0 ? 1.0f : static_cast<float>(y + 1) / static_cast<float>(tex.height());
    _content_bottom_frac_cache.emplace(key, f);
    return f;
}

float PetAvatar::_head_top_fraction(const Image& tex) const {
    const std::string key = texture_key(tex);
    if (auto it = _head_top_frac_cache.find(key); it != _head_top_frac_cache.end()) return it->second;
    const int y = first_opaque_row(tex, false);
    const float f = y < 0 ? 0.0f : static_cast<float>(y) / static_cast<float>(tex.height());
    _head_top_frac_cache.emplace(key, f);
    return f;
}

// ---- identity, layout, pictures -------------------------------------------------------

void PetAvatar::set_pet(std::string_view breed_id, std::string_view age_id) {
    // Callers repeat this on every refresh, so unchanged ids must not restart the machine. The
    // ready_ test lets the first call through whatever the ids are.
    if (ready_ && breed_id == _breed_id && age_id == _age_id) return;
    _breed_id = std::string(breed_id);
    _age_id = std::string(age_id);
    // Must follow the assignment of _breed_id, from which _pose_path builds its path.
    const bool has_poses = ctx_.store && ctx_.store->exists(_pose_path("stand"));
    ready_ = true;
    machine_.set_pet(has_poses, has_poses && _age_id == "puppy");
    _apply_view();
}

void PetAvatar::_layout() {
    const Vec2 box = size();
    // A box without a real height is not recorded in laid_out_size_, so process tries again while
    // the two differ.
    if (box.y <= 1) return;
    laid_out_size_ = box;
    // The figure's box is as tall as the whole box and at most square: 600 by 400 gives 400 by 400
    // starting at x 100, while 300 by 400 keeps its width of 300.
    const float H = box.y, W = std::min(box.x, H);
    _sprite->set_size({W, H});
    _base_pos = {(box.x - W) / 2, box.y - H};
    machine_.layout(box.x, box.y);
    _apply_view();
}

void PetAvatar::_show_picture(std::shared_ptr<const Image> img, const std::string& path, bool anchor) {
    if (!img) return;
    // Measured before img is moved from on the next line. Clip frames pass anchor as false, so the
    // floor row stays the one taken from the run's first picture.
    if (anchor) content_bottom_ = _content_bottom_fraction(*img);
    _sprite->set_image(std::move(img));
    shown_path_ = path;
}

void PetAvatar::_set_pose(std::string_view pose) {
    if (!ctx_.store) return;
    std::string path = _pose_path(pose);
    // The fallbacks run from the pose asked for to the slot's sit pose, then the breed's plain
    // idle picture; if that is missing too, the last picture stays.
    if (path.empty() || !ctx_.store->exists(path)) path = _pose_path("sit");
    if (!ctx_.store->exists(path)) path = std::string(SPRITE_DIR) + _breed_id + "_idle.png";
    if (!ctx_.store->exists(path)) return;
    _show_picture(ctx_.store->image(path), path, true);
}

// Hands each new run of frames to the frame player, at the point the
// machine's clock has reached, and keeps the two clocks together.
void PetAvatar::_sync_clip(double dt) {
    const AvatarView& v = machine_.view();
    if (!player_ || !ready_) return;
    if (v.show != AvatarView::Show::clip) {
        if (player_->playing()) player_->stop();
        // Forgetting the serial makes the next clip view hand its run over afresh, even if it is
        // the same segment.
        shown_segment_ = 0;
        return;
    }
    const ClipSegment& seg = machine_.segment();
    if (seg.serial == shown_segment_) {
        player_->update(dt);
        return;
    }
    // Noted before play is tried, so a run the player refuses is not built again every frame.
    shown_segment_ = seg.serial;
    segment_dir_ = _clip_dir(seg.clip);
    ClipPlan plan;
    plan.fps = seg.fps;
    plan.ahead_seconds = CLIP_AHEAD_SECONDS;
    // Its first frame is decoded beforehand (_warm_first_frames), so the
    // frame it starts in decodes nothing: decoding ahead there made a clip's
    // start cost three times an ordinary frame.
    plan.ahead_from_next_frame = true;
    plan.frames.paths.reserve(seg.frames.size());
    for (int n : seg.frames) {
        std::string path = frame_file(segment_dir_, n);
        // A missing frame keeps its place as an empty path; dropping it would shift the later
        // frames and the loop point.
        plan.frames.paths.push_back(ctx_.store->exists(path) ? std::move(path) : std::string());
    }
    if (seg.loop_from >= 0) {
        plan.mode = ClipMode::loop_tail;
        // loop_from is an index into the run: 96 frames looping from index 72 repeat the last 24.
        plan.tail_frames = static_cast<int>(seg.frames.size()) - seg.loop_from;
    } else {
        plan.mode = ClipMode::hold;  // the machine says when the run is over
    }
    if (!player_->play(std::move(plan))) return;
    // The whole run stands where its first picture stands (every frame of a
    // clip reaches the same floor row).
    if (const ImagePtr& first = player_->picture()) content_bottom_ = _content_bottom_fraction(*first);
    player_->update(machine_.segment_clock());
}

void PetAvatar::_apply_view() {
    const AvatarView& v = machine_.view();
    // The serial is noted only once ready_ holds, so a pose chosen before set_pet is still loaded
    // afterwards.
    if (v.show == AvatarView::Show::pose && v.pose_serial != shown_pose_serial_ && ready_) {
        shown_pose_serial_ = v.pose_serial;
        _set_pose(v.pose);
    } else if (v.show == AvatarView::Show::clip && ready_ && player_) {
        // A frame missing when its time comes is skipped: the last picture stays.
        const ImagePtr& img = player_->picture();
        if (img && img != _sprite->image()) _show_picture(img, img->path(), false);
    }

    const Vec2 fig = _sprite->size();
    const float H = fig.y;
    const float f = content_bottom_;
    // A negative pivot height means the floor row itself. Otherwise take H 400, f 0.9, pivot
    // height 0.5 and scale 1.2: the floor row at 360 scales about 200 to 392, the lift of -32
    // returns it to 360, and the 40 added below puts it on the bottom edge at 400.
    const float pivot_y = v.pivot_height >= 0 ? H * v.pivot_height : H * f;
    // The lowest opaque row stands on the box's bottom edge; a pivot above
    // it is offset so that scaling about it keeps that row in place.
    const float lift = (H * f - pivot_y) * (1 - v.scale.y);
    _sprite->set_pivot({fig.x / 2, pivot_y});
    _sprite->set_position(_base_pos + Vec2{0, H * (1 - f) + lift} + v.offset);
    _sprite->set_scale(v.scale);
    _sprite->set_rotation(v.rotation);
    _sprite->set_mirror(v.mirror);
    _sprite->set_tint(v.tint);  // above 1 (the growth flash) brightens

    if (v.prop != shown_prop_) {
        shown_prop_ = v.prop;
        ImagePtr img;
        if (v.prop != PropKind::none && ctx_.store) {
            const char* path = v.prop == PropKind::food ? FOOD_BOWL : WATER_BOWL;
            if (ctx_.store->exists(path)) img = ctx_.store->image(path);
        }
        // Set even when null, so a missing bowl picture clears the previous one and the visibility
        // test below hides the prop.
        _prop->set_image(img);
        // Three tenths of the figure's width within 50 to 150, so a width of 400 gives 120. The
        // prop's centre goes 70% across the box and 72% down.
        const float side = std::clamp(fig.x * 0.3f, 50.f, 150.f);
        const Vec2 box = size();
        _prop->set_size({side, side});
        _prop->set_position({box.x * 0.7f - side / 2, box.y * 0.72f - side / 2});
        _prop->set_pivot_centre();
    }
    _prop->set_visible(v.prop != PropKind::none && _prop->image() != nullptr);
    _prop->set_opacity(v.prop_opacity);
    _prop->set_scale({v.prop_scale, v.prop_scale});
}

void PetAvatar::_warm_first_frames() {
    if (!ctx_.store || !ready_) return;
    const bool light = ctx_.lightweight && ctx_.lightweight();
    const std::string key = _prefix() + (light ? "/web" : "");
    // A change of slot or frame set drops the held pictures and only queues the new paths;
    // decoding begins on the next call.
    if (key != warm_for_) {
        warm_for_ = key;
        warm_.clear();
        to_warm_.clear();
        for (const ClipRow& r : CLIP_TABLE) {
            if (r.adult && !_is_adult_slot()) continue;
            const std::string dir = _clip_dir(r.name);
            // the first frame alone: the frame after a start decodes the
            // second one as any frame of a playing clip decodes its next
            to_warm_.push_back(frame_file(dir, 1));
            if (r.name == "walk") {
                // the wander's trot and sit-down start mid-clip
                const WalkPoints wp = walk_points(_is_adult_slot());
                // The queue is emptied from the back, so the puppy's walk warms frames 19, 45, 46
                // and then 1.
                for (int n : {wp.sit_down_start + 1, wp.sit_down_start, wp.loop_start}) to_warm_.push_back(frame_file(dir, n));
            }
        }
        return;
    }
    while (!to_warm_.empty()) {
        std::string path = std::move(to_warm_.back());
        to_warm_.pop_back();
        // Missing files cost no decode, so they are skipped without using up this frame's turn.
        if (!ctx_.store->exists(path)) continue;
        if (ImagePtr img = ctx_.store->image(path)) warm_.push_back(std::move(img));
        return;  // one decode a frame
    }
}

void PetAvatar::process(double dt) {
    if (size() != laid_out_size_) _layout();
    _warm_first_frames();
    // The machine ticks first, so that _sync_clip and _apply_view work from this frame's view and
    // not the last one's.
    machine_.tick(dt);
    for (const AvatarSound& s : machine_.take_sounds())
        if (ctx_.play_sfx) ctx_.play_sfx(s.path, s.volume_db);
    _sync_clip(dt);
    _apply_view();
}

// ---- head anchor, growth ---------------------------------------------------------------

Vec2 PetAvatar::head_anchor_global() const {
    const ImagePtr& img = _sprite ? _sprite->image() : ImagePtr{};
    if (!img) return global_transform().apply({0, 0});
    const float t = _head_top_fraction(*img);
    const Vec2 box = _sprite->size();
    float y = box.y * t;
    const float tw = static_cast<float>(img->width()), th = static_cast<float>(img->height());
    if (tw > 0 && th > 0) {
        // The picture is fitted whole and centred, so the fraction must be taken of the drawn
        // part. A 512 square in a 300 by 400 box is drawn 300 high from y 50; a head at 0.25 lands
        // at 125.
        const float fit = std::min(box.x / tw, box.y / th);
        const float drawn = th * fit;
        y = (box.y - drawn) / 2 + t * drawn;
    }
    // The 40 is taken off after the transform, so the figure's scale does not stretch the gap.
    return _sprite->global_transform().apply({box.x / 2, y}) + Vec2{0, -40};
}

std::shared_ptr<Tween> PetAvatar::play_growth_animation() {
    if (!_sprite) return nullptr;
    const double old_mult = ctx_.growth ? ctx_.growth() : 1.0;
    const int64_t old_steps = ctx_.growth_steps ? ctx_.growth_steps() : 0;
    // The old values must be read before this call and the new ones after it, or the animation
    // would have no growth to show.
    if (ctx_.commit_growth) ctx_.commit_growth();
    const double new_mult = ctx_.growth ? ctx_.growth() : 1.0;
    const int64_t new_steps = ctx_.growth_steps ? ctx_.growth_steps() : 0;
    // True only for the step that crosses the limit, not for later growth of an adult.
    const bool becomes_adult =
        old_steps < GameData::GROWTH_SCALE_MAX_STEPS && new_steps >= GameData::GROWTH_SCALE_MAX_STEPS;
    const double seconds = machine_.play_growth(old_mult, new_mult, becomes_adult);
    _apply_view();
    auto tw = create_tween();
    // The tween moves nothing; it only lasts as long as the machine's animation, so the caller can
    // wait for it.
    tw->wait(seconds);
    return tw;
}

}  // namespace velmora
