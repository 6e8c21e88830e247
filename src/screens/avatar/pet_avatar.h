// PetAvatar: the animated puppy figure on the pet screen. It finds the
// pictures (still poses and frame clips by age slot, with their fallbacks),
// stands every picture's lowest opaque row on the floor line, and draws what
// its AvatarMachine says; it keeps no pet state and reads the pet only
// through its context.
//
// What the pet screen calls:
//   set_pet(breed_id, age_id)   every refresh; only a change of either acts
//   set_sick(bool)              every refresh: the sickness tint
//   set_resting(bool)           sleep (the hard lock) and waking
//   set_punished(bool)          the time-out (also a hard lock)
//   set_distressed(bool)        every refresh: the cry clip when nothing holds the figure
//   is_hard_locked()            sleeping or punished
//   head_anchor_global()        a point above the head, in root units, for the thought bubble
//   play_feed(), play_play(), play_drink(), play_pet_me(), play_walk()   care animations
//   settle_for_growth_popup()   stop whatever plays when the growth popup opens
//   play_growth_animation()     when the growth popup closes: asks its owner to commit
//                               the growth step and returns a tween that finishes when
//                               the animation ends (null without a figure)
//   enter_book_pose(), exit_book_pose()   facing the open care book
// For the walk screen: _clip_dir(name), _clip_frame_count(dir), _has_clip(name).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "asset_paths.h"
#include "engine/node.h"
#include "screens/avatar/avatar_machine.h"

namespace velmora {

class AssetStore;
class Picture;
class Tween;
class Image;
class FramePlayer;

// What the figure reads of the world: the asset tree, whether the light
// frame set is used, and the pet (through queries, never a writable record).
// Its growth step is committed by its owner (`commit_growth`): on the pet
// screen the frame commits it and refills the snapshot the queries read.
struct AvatarContext {
    AssetStore* store = nullptr;
    std::function<bool()> lightweight;
    std::function<int64_t()> age_months;
    std::function<double()> growth;
    std::function<int64_t()> growth_steps;
    std::function<void()> commit_growth;
    std::function<bool()> is_distressed;
    std::function<void(std::string_view path, double volume_db)> play_sfx;
    uint64_t seed = 0;  // 0: from entropy

    // From the program's services: the asset store, the light frame set
    // (Loc) and the sound. The pet's queries are left to the owner.
    static AvatarContext from_services();
};

class PetAvatar : public Node {
public:
    static constexpr const char* SPRITE_DIR = asset::sprites::characters::dir;
    static constexpr const char* CLIP_DIR = asset::sprites::character_clips::dir;
    static constexpr const char* CLIP_DIR_WEB = asset::sprites::character_clips_web::dir;
    static constexpr const char* FOOD_BOWL = asset::sprites::items::dog_bowl;
    static constexpr const char* WATER_BOWL = asset::sprites::items::dog_bowl_water;
    static constexpr float ALPHA_THRESHOLD = 0.05f;
    // How far ahead a clip's frames are decoded: a few frames keep every
    // step on time (three of a 12 fps clip, six of the walk's 22 fps, each
    // 1 MiB at 512 px; one decode a frame fills them far faster than the
    // clip plays); a whole clip held ahead (up to a hundred frames) would
    // only make the process big.
    static constexpr double CLIP_AHEAD_SECONDS = 0.25;

    explicit PetAvatar(AvatarContext ctx, std::string name = "pet_avatar");
    ~PetAvatar() override;
    std::string_view kind() const override { return "PetAvatar"; }

    void set_pet(std::string_view breed_id, std::string_view age_id);
    void set_sick(bool sick) {
        machine_.set_sick(sick);
        _show_now();
    }
    void set_resting(bool resting) {
        machine_.set_resting(resting);
        _show_now();
    }
    void set_punished(bool punished) {
        machine_.set_punished(punished);
        _show_now();
    }
    void set_distressed(bool distressed) {
        machine_.set_distressed(distressed);
        _show_now();
    }
    bool is_hard_locked() const { return machine_.is_hard_locked(); }
    Vec2 head_anchor_global() const;

    void play_feed() {
        machine_.play_feed();
        _show_now();
    }
    void play_play() {
        machine_.play_play();
        _show_now();
    }
    void play_drink() {
        machine_.play_drink();
        _show_now();
    }
    void play_pet_me() {
        machine_.play_pet_me();
        _show_now();
    }
    void play_walk() {
        machine_.play_walk();
        _show_now();
    }
    void settle_for_growth_popup() {
        machine_.settle_for_growth_popup();
        _show_now();
    }
    std::shared_ptr<Tween> play_growth_animation();
    void enter_book_pose() {
        machine_.enter_book_pose();
        _show_now();
    }
    void exit_book_pose() {
        machine_.exit_book_pose();
        _show_now();
    }

    // The age slot: "beagle_puppy" below month 7, then "beagle".
    std::string _prefix() const;
    bool _is_adult_slot() const { return _prefix() == _breed_id; }
    std::string _pose_path(std::string_view pose) const;
    // The clip's folder (ending in a slash) whether or not it exists; an
    // adult lacking a clip gets the puppy's.
    std::string _clip_dir(std::string_view clip_name) const;
    // Frames f_001.png, f_002.png, … up to the first gap.
    int _clip_frame_count(std::string_view dir) const;
    bool _has_clip(std::string_view clip_name) const;

    // Fractions of a picture's height: its lowest opaque row (bottom edge,
    // 1.0 when none) and its highest (0.0 when none), cached per picture.
    float _content_bottom_fraction(const Image& tex) const;
    float _head_top_fraction(const Image& tex) const;

    AvatarMachine& machine() { return machine_; }
    const AvatarMachine& machine() const { return machine_; }
    Picture* sprite() const { return _sprite; }
    Picture* prop() const { return _prop; }
    // The picture on screen now: its asset path ("" for none).
    const std::string& shown_path() const { return shown_path_; }
    const FramePlayer* player() const { return player_.get(); }

    void process(double dt) override;

private:
    AvatarContext ctx_;
    AvatarMachine machine_;
    Picture* _sprite = nullptr;
    Picture* _prop = nullptr;
    // Decodes the clip's frames ahead, holds them while it plays, lets them go after.
    std::unique_ptr<FramePlayer> player_;
    std::string _breed_id, _age_id;
    bool ready_ = false;
    Vec2 _base_pos;
    Vec2 laid_out_size_;
    mutable std::map<std::string, float, std::less<>> _head_top_frac_cache;
    mutable std::map<std::string, float, std::less<>> _content_bottom_frac_cache;

    // What is shown, to change pictures only when the machine's choice changes.
    uint64_t shown_pose_serial_ = 0;
    uint64_t shown_segment_ = 0;
    std::string shown_path_;
    std::string segment_dir_;
    float content_bottom_ = 1;
    PropKind shown_prop_ = PropKind::none;

    // The first frames of every clip of the current slot, decoded one a
    // frame while nothing starts and held, so a clip that starts on a
    // request shows its first picture without a decode in that frame.
    std::vector<std::shared_ptr<const Image>> warm_;
    std::vector<std::string> to_warm_;
    std::string warm_for_;
    void _warm_first_frames();

    void _layout();
    void _set_pose(std::string_view pose);
    void _sync_clip(double dt);
    // A request shows its first picture at once, never a frame late.
    void _show_now() {
        _sync_clip(0);
        _apply_view();
    }
    void _show_picture(std::shared_ptr<const Image> img, const std::string& path, bool anchor);
    void _apply_view();
    AvatarFacts facts();
};

}  // namespace velmora
