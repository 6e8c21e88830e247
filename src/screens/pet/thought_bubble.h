// The thought bubble above the puppy: its critical needs in turn every 3 s
// for as long as any is critical, else the dominant thought for 6 s, a
// reaction to a care action for 4.5 s, the night message for 3 s. It
// follows the head smoothly and jumps when the head moves far.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.h"

namespace velmora {

class Label;
class Node;
class Panel;
class Picture;
class PetAvatar;
struct PetContext;

class ThoughtBubble {
public:
    static constexpr float THOUGHT_BUBBLE_WIDTH = 400.0f;
    static constexpr float THOUGHT_BUBBLE_HEIGHT = 180.0f;
    static constexpr float ICON = 150;
    static constexpr float TEXT_MIN_WIDTH = 180;
    static constexpr double THOUGHT_SEC = 6.0;
    static constexpr double REACTION_SEC = 4.5;
    static constexpr double NIGHT_SEC = 3.0;
    static constexpr double CRITICAL_SEC = 3.0;
    static constexpr float JUMP_DISTANCE = 150;
    static constexpr float FOLLOW = 0.15f;

    ThoughtBubble(const PetContext& ctx, Node& avatar_area, const PetAvatar& figure);

    // A reaction with the happy face: a text as given, or the text of `key`,
    // which follows a language change while it shows.
    void show_reaction(std::string_view text);
    void react(std::string_view key);
    // The puppy is asleep: the tired face for 3 s.
    void show_night_message();
    // One frame: counts a timed text down, or shows what the puppy needs
    // (`needs`, critical first) or thinks (`dominant`).
    void frame(double dt, const std::vector<std::string>& needs, std::string_view dominant);
    void reposition();
    // The language changed: a text shown from its key is shown again.
    void relabel();

    bool visible() const;
    // Hidden while the book is open, whatever it would show.
    void set_hidden(bool hidden);
    const std::string& text() const;

    double _bubble_timer = 0;
    std::string _last_thought_state;
    double _critical_cycle_timer = 0;
    int _critical_cycle_index = 0;
    Vec2 _thought_bubble_pos;
    bool _thought_bubble_pos_set = false;

private:
    // Shows the state's icon with the text of `key`, or with `text` as it is.
    void _show(std::string_view state, std::string_view key);
    void _show_text(std::string_view state, std::string_view text);
    void _thought_step(std::string_view dominant);

    const PetContext& ctx_;
    Node& area_;
    const PetAvatar& figure_;
    Node* root_ = nullptr;
    Picture* icon_ = nullptr;
    Panel* box_ = nullptr;
    Label* label_ = nullptr;
    std::string icon_path_;
    // The key of the text shown; empty for a text given as it is.
    std::string key_;
    Node* shelter_ = nullptr;
};

// The icon of a thought state; a state without a row takes the happy face.
const char* thought_icon(std::string_view state);

}  // namespace velmora
