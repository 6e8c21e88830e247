// The walk screen: the full-screen view on a running walk. It loops the
// outdoor scene with its bark, makes the puppy do its business at fixed
// times of its own screen time (props on the ground, a popup for each), and
// offers the four walk actions with their clips. Closing it leaves the walk
// running; reopening continues its timeline where it stood. The pet screen
// builds it once, hidden, and runs its frame step while it is visible.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/frame_clip.h"
#include "engine/node.h"
#include "screens/pet/overlays/overlay_context.h"
#include "screens/pet/overlays/walk_schedule.h"

namespace velmora {

class Button;
class ColorRect;
class Label;
class NightLayer;
class Panel;
class Picture;
class PictureButton;
class ProgressBar;

// The action frame: a clip view that names the clip it plays, so the UI
// script's tree shows which action the puppy is doing.
class WalkActionView : public ClipView {
public:
    WalkActionView() : ClipView(Fit::contain, "walk_action") {}
    std::string clip_name;
    std::string display_text() const override { return clip_name; }
};

class WalkScreen : public Node {
public:
    // `clip_dir` is the puppy figure's folder of a named clip (ending in a slash).
    WalkScreen(OverlayContext ctx, std::function<std::string(std::string_view)> clip_dir);
    std::string_view kind() const override { return "WalkScreen"; }

    static constexpr double WALK_ACTION_FPS = 12.0;
    static constexpr double WALK_BARK_DB = -5.0;

    // Shows the screen: `fresh` for a walk just started, otherwise the
    // running walk's screen again, where it stood.
    void _open_walk_screen(bool fresh);
    // The walk ended (its time ran out or a skip ended it): the screen hides;
    // popups it opened stay.
    void _on_walk_finished();
    void _on_walk_close_pressed();

    // One frame while visible: bars, button states, the blink, toilet events,
    // the looping scene. The pet screen runs it also while a blocking
    // activity is open.
    void frame_step(double delta);

    // Between 23:00 and 08:00 the walk is dimmed as the room is, with the
    // time the puppy still sleeps (every refresh pass of the pet screen).
    void set_night(bool night, int64_t night_sleep_seconds_remaining);

    // The Practice button runs the pet screen's practice flow.
    std::function<void()> on_practice;

    void _on_walk_pet_pressed();
    void _on_walk_train_pressed();
    void _on_walk_play_pressed();
    void _on_walk_water_pressed();

    const WalkSchedule& schedule() const { return schedule_; }
    bool _walk_action_busy = false;
    bool _walk_pet_reminder_active = false;
    int _walk_play_click_count = 0;
    std::string _walk_current_scene;  // "" none, "scene1", "scene2", or the action background
    int _walk_frame_index = -1;
    // The clip a walk action played last ("" none), for tests and scripts.
    std::string last_clip;

private:
    void _build();
    // The water bar, the time left and the buttons' states.
    void _update_controls();
    void _walk_play_action_clip(std::string_view clip_name);
    void _end_action_clip();
    void _toilet_event(const WalkEvent& e);
    void _show_event_popup(WalkEventKind kind);
    void _hide_prop(WalkEventKind kind);
    void _load_frame_lists();
    // Shows the loop's frame unless it is already on show.
    void _show_scene_frame(int segment, int frame);
    void _set_button_enabled(PictureButton* b, bool enabled);
    std::string _walk_folder() const;

    OverlayContext ctx_;
    std::function<std::string(std::string_view)> clip_dir_;
    WalkSchedule schedule_;
    std::array<FrameList, 2> _walk_frame_paths;
    bool lists_read_ = false;

    Picture* scene_ = nullptr;
    WalkActionView* action_ = nullptr;
    Picture* poop_prop_ = nullptr;
    Picture* pee_prop_ = nullptr;
    ProgressBar* water_bar_ = nullptr;
    Label* water_title_ = nullptr;
    Label* time_label_ = nullptr;
    PictureButton* pet_button_ = nullptr;
    PictureButton* train_button_ = nullptr;
    PictureButton* play_button_ = nullptr;
    PictureButton* water_button_ = nullptr;
    Button* close_button_ = nullptr;
    NightLayer* night_ = nullptr;
    std::vector<WalkEvent> due_;
};

}  // namespace velmora
