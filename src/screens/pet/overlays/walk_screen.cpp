/*
 * Runs the walk's own screen over the pet's room. Every frame step refreshes the bar, timer and
 * buttons from the pet's snapshot, then feeds the time to the schedule, which answers with toilet
 * events and the scene frame to show. An event places a prop and opens a popup, and answering that
 * popup hides the prop and starts the Pet button's reminder blink. Pet, Play and Water apply their
 * care action and then play a clip, which holds the scene loop and blocks those three buttons
 * until it ends. The scene name and frame index remember what the picture shows, so they must be
 * reset whenever the picture is changed elsewhere.
 */
#include "screens/pet/overlays/walk_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "asset_paths.h"
#include "engine/assets.h"
#include "engine/layers.h"
#include "engine/ui.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine/picture.h"
#include "engine/picture_button.h"
#include "kit/ui_helpers.h"
#include "screens/pet/care_actions.h"
#include "screens/pet/overlays/night_layer.h"
#include "screens/pet/overlays/popup_parts.h"
#include "services/loc.h"

namespace velmora {

namespace {

constexpr const char* POOP_PROP = asset::sprites::items::mess_poop;
constexpr const char* PEE_PROP = asset::sprites::items::mess_pee;
constexpr const char* POOP_BAG = asset::sprites::items::icon_poop_bag;
constexpr Color WATER_FILL = Color::hex(0x6FA8DC);
constexpr float DIMMED = 0.5f;
// Opacity of the Pet button in the dark half of its reminder blink.
constexpr float BLINK_LOW = 0.35f;
constexpr float BUTTON_COLUMN_TOP = 80;
// The night label under the water bar at the top centre.
constexpr float NIGHT_LABEL_TOP = 72;

// One button of the right-hand column. The name is also the key by which the button is found
// again, after building and on a language change.
struct WalkButtonRow {
    const char* icon;
    const char* caption_key;
    const char* name;
    void (WalkScreen::*handler)();
};
constexpr WalkButtonRow WALK_BUTTONS[] = {
    {asset::sprites::effects::hearts_burst, "pet_me", "walk_pet", &WalkScreen::_on_walk_pet_pressed},
    {asset::sprites::items::dog_treat, "reinforce_training", "walk_train", &WalkScreen::_on_walk_train_pressed},
    {asset::sprites::items::rope_toy, "play", "walk_play", &WalkScreen::_on_walk_play_pressed},
    {asset::sprites::items::dog_bowl_water, "give_water", "walk_water", &WalkScreen::_on_walk_water_pressed},
};

}  // namespace

// The tree is built once and stays hidden until _open_walk_screen shows it.
WalkScreen::WalkScreen(OverlayContext ctx, std::function<std::string(std::string_view)> clip_dir)
    : Node("walk_screen"), ctx_(std::move(ctx)), clip_dir_(std::move(clip_dir)) {
    place(Anchor::full_rect);
    pointer_filter = PointerFilter::stop;
    _build();
    set_visible(false);
}

std::string WalkScreen::_walk_folder() const {
    return ctx_.lightweight ? asset::sprites::walk_web::dir : asset::sprites::walk::dir;
}

void WalkScreen::_build() {
    // The black background is the scene's own backdrop: drawn only where no
    // opaque frame covers the screen.
    scene_ = add<Picture>(ImagePtr{}, Fit::stretch, "walk_scene");
    scene_->place(Anchor::full_rect);
    scene_->backdrop = Color{0, 0, 0, 1};

    // The action box: 251 left of and above the centre to 331 right of and below it.
    action_ = add<WalkActionView>();
    action_->set_anchors(0.5f, 0.5f, 0.5f, 0.5f);
    action_->set_offsets(WALK_ACTION_BOX_LEFT, WALK_ACTION_BOX_TOP, WALK_ACTION_BOX_RIGHT, WALK_ACTION_BOX_BOTTOM);
    action_->set_visible(false);
    // The callbacks hold a checked reference instead of `this`, so one that arrives after the
    // screen is gone does nothing.
    action_->clip_ended.connect_forever([r = ref_as<WalkScreen>()] {
        if (WalkScreen* w = r.get()) w->_end_action_clip();
    });

    poop_prop_ = add<Picture>(POOP_PROP, Fit::contain, "walk_poop_prop");
    poop_prop_->set_size(WALK_PROP_POOP_SIZE);
    poop_prop_->set_visible(false);
    pee_prop_ = add<Picture>(PEE_PROP, Fit::contain, "walk_pee_prop");
    pee_prop_->set_size(WALK_PROP_PEE_SIZE);
    pee_prop_->set_visible(false);

    CareBar water = UIHelpers::care_bar(ctx_.loc.t("water"), WATER_FILL);
    water.root->set_name("walk_water_box");
    water.root->set_anchors(0.5f, 0, 0.5f, 0);
    water.root->set_offsets(-90, 16, 90, 60);
    water.root->set_min_size({150, 0});
    water_bar_ = water.bar;
    water_bar_->set_name("walk_water_bar");
    // The title is picked out before the box is moved into the tree. The cast gives null if the
    // first child is not a label, which is why the language handler tests it.
    water_title_ = dynamic_cast<Label*>(water.root->children().front().get());
    add_child(std::move(water.root));

    auto* time_box = add<Panel>(StyleBox::flat({0, 0, 0, 0.72f}, 10), "walk_time_box");
    time_box->set_anchors(0, 1, 0, 1);
    time_box->set_offsets(16, -60, 160, -16);
    time_label_ = time_box->add<Label>("", 20, Color::white(), "walk_time");
    time_label_->h_align = Align::centre;

    const float icon = ctx_.icon_size();
    auto* column = add<VBox>(ctx_.walk_button_gap(), "walk_buttons");
    column->set_anchors(1, 0, 1, 1);
    column->set_offsets(-ctx_.edge_margin() - icon, BUTTON_COLUMN_TOP, -ctx_.edge_margin(), -16);
    for (const WalkButtonRow& row : WALK_BUTTONS) {
        auto b = std::make_unique<SideCaptionButton>(row.icon, Vec2{icon, icon}, row.name, ctx_.loc.t(row.caption_key),
                                                     ctx_.caption_text_size());
        b->h_flags.fill = false;
        PictureButton* raw = column->add_child(std::move(b));
        // The member pointer is copied into the lambda, so one piece of code serves every row.
        auto handler = row.handler;
        raw->pressed.connect_forever([r = ref_as<WalkScreen>(), handler] {
            if (WalkScreen* w = r.get()) (w->*handler)();
        });
    }
    // These names must match the table above; the rest of the class uses the pointers without a
    // null check.
    pet_button_ = find_as<PictureButton>("walk_pet");
    train_button_ = find_as<PictureButton>("walk_train");
    play_button_ = find_as<PictureButton>("walk_play");
    water_button_ = find_as<PictureButton>("walk_water");

    auto close = UIHelpers::make_close_button(ctx_.close_size());
    close->set_name("walk_close");
    close_button_ = add_child(std::move(close));
    close_button_->set_anchors(0, 0, 0, 0);
    close_button_->set_offsets(ctx_.edge_margin(), ctx_.edge_margin(), ctx_.edge_margin() + ctx_.close_size(),
                               ctx_.edge_margin() + ctx_.close_size());
    close_button_->pressed.connect_forever([r = ref_as<WalkScreen>()] {
        if (WalkScreen* w = r.get()) w->_on_walk_close_pressed();
    });
    // Escape leaves the walk's screen as its X does; the walk goes on.
    close_on_escape(this, close_button_);

    // Last, so it lies over the whole walk: the screen is a layer of its own
    // above the room's night layer, and dims itself the same way.
    night_ = add<NightLayer>(ctx_.loc, "walk_");
    night_->set_label_top(NIGHT_LABEL_TOP);

    // Refreshes the texts this class set itself from the translations: the bar's title and the
    // button captions.
    keep(ctx_.loc.language_changed.connect([r = ref_as<WalkScreen>()](const std::string&) {
        WalkScreen* w = r.get();
        if (!w) return;
        if (w->water_title_) w->water_title_->set_text(w->ctx_.loc.t("water"));
        for (const WalkButtonRow& row : WALK_BUTTONS) {
            if (auto* b = w->find_as<SideCaptionButton>(row.name)) b->side_caption = w->ctx_.loc.t(row.caption_key);
        }
    }));
}

void WalkScreen::set_night(bool night, int64_t night_sleep_seconds_remaining) {
    night_->_update_night_overlay(night, night_sleep_seconds_remaining);
}

// The folders are listed on the first opening and the result is kept for later ones. The flag is
// set before reading, so an empty folder is not searched again.
void WalkScreen::_load_frame_lists() {
    if (lists_read_) return;
    lists_read_ = true;
    _walk_frame_paths[0] = folder_frames(_walk_folder() + "scene1/", assets());
    _walk_frame_paths[1] = folder_frames(_walk_folder() + "scene2/", assets());
}

// A fresh opening restarts the timeline and clears props and reminder. Otherwise the walk picks up
// where it was: the event count, a prop still lying there and the blink all carry on. Either way
// no clip is left running.
void WalkScreen::_open_walk_screen(bool fresh) {
    _load_frame_lists();
    if (fresh) {
        schedule_.start_fresh();
        poop_prop_->set_visible(false);
        poop_prop_->set_opacity(1);
        pee_prop_->set_visible(false);
        _walk_pet_reminder_active = false;
        pet_button_->set_opacity(1);
    }
    _walk_action_busy = false;
    action_->stop();
    action_->set_visible(false);
    // With the scene name empty, the next loop step sets its picture even if the frame number is
    // the same as before; closing has dropped the old one.
    _walk_current_scene.clear();
    _walk_frame_index = -1;
    _update_controls();
    set_visible(true);
    move_to_front();
    // A layer of the stack: on top of its band again.
    if (Ui* u = ui()) u->layers().raise(this);
}

void WalkScreen::_on_walk_close_pressed() {
    ctx_.sfx(SFX_CLICK, -8.0);
    _on_walk_finished();
}

// The visibility test makes a second call harmless, for example when the walk ends after the
// player has already closed the screen.
void WalkScreen::_on_walk_finished() {
    if (!visible()) return;
    set_visible(false);
    _walk_current_scene.clear();
    // The frame on show is let go; a clip is cut short.
    scene_->set_image(nullptr);
    // Without this the busy flag would outlast the hidden clip; ending it here also resets the
    // action box.
    if (_walk_action_busy) _end_action_clip();
}

void WalkScreen::_set_button_enabled(PictureButton* b, bool enabled) {
    b->set_disabled(!enabled);
    b->set_opacity(enabled ? 1.0f : DIMMED);
}

// Runs at opening as well as on each frame step, so the screen never appears with old values.
void WalkScreen::_update_controls() {
    const PetSnapshot& s = ctx_.pet();
    const double water = s.bar(NeedBar::water);
    water_bar_->set_value(water);
    char left[24];
    format_mmss(s.walk_left, left);
    time_label_->set_text(left);
    // Water is offered only below the full threshold; at or above it the button is dimmed and
    // takes no press.
    _set_button_enabled(water_button_, water < STAT_FULL_THRESHOLD);
    _set_button_enabled(train_button_, s.reinforcement_available);
    // While the reminder is on, the opacity switches between 0.35 and 1 every 0.3 s of screen
    // time.
    pet_button_->set_opacity(_walk_pet_reminder_active && !schedule_.pet_blink_lit() ? BLINK_LOW : 1.0f);
}

void WalkScreen::frame_step(double delta) {
    _update_controls();

    // The schedule appends to the list, so events left from the last step would be played again
    // without this.
    due_.clear();
    schedule_.advance_screen(delta, due_);
    for (const WalkEvent& e : due_) _toilet_event(e);

    // Leaving before advance_scene is what freezes the loop during a clip. The toilet events above
    // have already been handled, so they keep coming.
    if (_walk_action_busy) return;
    const int n1 = _walk_frame_paths[0].size(), n2 = _walk_frame_paths[1].size();
    const WalkSceneStep st = schedule_.advance_scene(delta, n1, n2);
    if (st.segment < 0) return;
    if (st.bark) ctx_.sfx(SFX_BARK, WALK_BARK_DB);
    if (st.frame < 0) return;
    _show_scene_frame(st.segment, st.frame);
}

void WalkScreen::_show_scene_frame(int segment, int frame) {
    const char* scene = segment == 0 ? "scene1" : "scene2";
    // The scene runs at 24 frames a second, so a faster display asks for the same frame several
    // times in a row; the picture is then left alone.
    if (_walk_current_scene == scene && _walk_frame_index == frame) return;
    // The picture is decoded when it is drawn, so frames no window shows (a
    // headless run between its screenshots) cost nothing.
    scene_->set_image_path(_walk_frame_paths[static_cast<std::size_t>(segment)].paths[static_cast<std::size_t>(frame)]);
    _walk_current_scene = scene;
    _walk_frame_index = frame;
}

// There is one prop picture per kind, so a second event of the same kind before the first is
// answered moves the picture instead of adding another.
void WalkScreen::_toilet_event(const WalkEvent& e) {
    Picture* prop = e.kind == WalkEventKind::poop ? poop_prop_ : pee_prop_;
    const Vec2 size = e.kind == WalkEventKind::poop ? WALK_PROP_POOP_SIZE : WALK_PROP_PEE_SIZE;
    // The spot is in the 1280 × 720 design area, centred in a wider screen.
    const Vec2 origin = (this->size() - Vec2{1280, 720}) / 2;
    const Vec2 spot = walk_random_floor_pos(size, ctx_.edge_margin(), ctx_.icon_size(), ctx_.ui_random);
    prop->set_anchors(0, 0, 0, 0);
    prop->set_offsets(origin.x + spot.x, origin.y + spot.y, origin.x + spot.x + size.x, origin.y + spot.y + size.y);
    prop->set_visible(true);
    _show_event_popup(e.kind);
}

void WalkScreen::_hide_prop(WalkEventKind kind) {
    Picture* prop = kind == WalkEventKind::poop ? poop_prop_ : pee_prop_;
    prop->set_visible(false);
    prop->set_opacity(1);
}

// Both kinds share the text and the answer handler and differ in the button. The pee popup can
// also be left with Escape; the poop popup binds no Escape here and is answered with its clean-up
// button.
void WalkScreen::_show_event_popup(WalkEventKind kind) {
    const bool poop = kind == WalkEventKind::poop;
    OverlayPopup p = ctx_.make_popup({520, 0}, poop ? "walk_poop_popup" : "walk_pee_popup", false);
    if (!p.column) return;
    ctx_.sfx(SFX_CLICK, -6.0);
    // The kind is captured by value because the answer comes long after this call has returned.
    auto answered = [r = ref_as<WalkScreen>(), kind] {
        WalkScreen* w = r.get();
        if (!w) return;
        w->_hide_prop(kind);
        w->_walk_pet_reminder_active = true;
    };
    p.column->add_child(UIHelpers::sprite_rect(poop ? POOP_BAG : PEE_PROP, poop ? Vec2{120, 110} : Vec2{160, 110}));
    Label* text = p.column->add_child(UIHelpers::body(ctx_.loc.t(poop ? "walk_poop_message" : "walk_pee_message"), 20));
    text->set_name(poop ? "walk_poop_text" : "walk_pee_text");
    text->h_align = Align::centre;
    text->set_min_size({440, 0});
    if (poop) {
        auto clean = UIHelpers::kit_button(ctx_.loc.t("clean_up"));
        clean->set_name("walk_clean_up");
        add_closing_button(ctx_, p, std::move(clean), answered);
    } else {
        auto x = UIHelpers::make_close_button(ctx_.close_size());
        x->set_name("walk_pee_close");
        close_on_escape(p.layer, add_closing_button(ctx_, p, std::move(x), answered));
    }
}

// A press during a clip is dropped whole, so the care action is not applied and the reminder stays
// on.
void WalkScreen::_on_walk_pet_pressed() {
    if (_walk_action_busy) return;
    _walk_pet_reminder_active = false;
    pet_button_->set_opacity(1);
    ctx_.sfx(SFX_CLICK, -8.0);
    ctx_.actions.pet_me();
    _walk_play_action_clip("pet");
}

void WalkScreen::_on_walk_train_pressed() {
    // The callback may be unset, and calling an empty std::function throws. No busy check here:
    // practice can be asked for during a clip.
    if (on_practice) on_practice();
}

void WalkScreen::_on_walk_play_pressed() {
    if (_walk_action_busy) return;
    ctx_.actions.play();
    ctx_.sfx(SFX_BARK, WALK_BARK_DB);
    // Counted before the clip is chosen, so the first press is number 1 and shows the rope.
    // Opening a fresh walk does not reset the count, so the rope and shake turns carry over.
    ++_walk_play_click_count;
    _walk_play_action_clip(walk_play_clip(_walk_play_click_count));
}

void WalkScreen::_on_walk_water_pressed() {
    if (_walk_action_busy) return;
    ctx_.actions.give_water();
    ctx_.sfx(SFX_CLICK, -8.0);
    _walk_play_action_clip("drink");
}

// The caller has already applied the care action, so an unknown name, an unset folder function or
// an empty folder costs only the picture. Those exits come before the busy flag is set, which
// keeps the buttons usable. `last_clip` records the request even then.
void WalkScreen::_walk_play_action_clip(std::string_view clip_name) {
    last_clip = std::string(clip_name);
    const WalkClipRow* row = walk_clip_row(clip_name);
    if (!row || !clip_dir_) return;
    ClipPlan plan{numbered_frames(clip_dir_(clip_name), assets()), WALK_ACTION_FPS};
    if (plan.frames.empty()) return;
    _walk_action_busy = true;
    const float box = WALK_ACTION_BOX_RIGHT - WALK_ACTION_BOX_LEFT;
    // The shift is worked out from the real screen height and the offsets are written from the
    // constants each time, so shifts from earlier clips do not add up.
    const float shift = walk_clip_shift(*row, size().y / 2);
    action_->set_offsets(WALK_ACTION_BOX_LEFT, WALK_ACTION_BOX_TOP + shift, WALK_ACTION_BOX_RIGHT,
                         WALK_ACTION_BOX_BOTTOM + shift);
    // The pivot is in the box's own coordinates, (291, 582) for the bottom centre, and must agree
    // with the choice made in walk_clip_shift.
    action_->set_pivot(row->pivot_bottom ? Vec2{box / 2, box} : Vec2{box / 2, box / 2});
    action_->set_scale({row->scale, row->scale});
    action_->set_mirror(row->mirrored);
    action_->set_visible(true);
    // The action background stands in the scene frame; the loop's time stands still.
    scene_->set_image_path(_walk_folder() + "action_bg.png");
    // This name matches neither scene, so the first loop step after the clip is sure to replace
    // the background.
    _walk_current_scene = "action_bg";
    _walk_frame_index = -1;
    action_->clip_name = std::string(clip_name);
    action_->play(std::move(plan));
}

// Reached when the clip runs out and when the screen closes during one. The scene picture is left
// as it is; clearing the busy flag lets the next frame step put the loop's frame back.
void WalkScreen::_end_action_clip() {
    action_->stop();
    action_->set_visible(false);
    action_->set_scale({1, 1});
    action_->clip_name.clear();
    _walk_action_busy = false;
}

}  // namespace velmora
