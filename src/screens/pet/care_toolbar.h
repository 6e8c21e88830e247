// The care toolbar: the two columns of picture buttons drawn from the care
// action table, each with its countdown badge and hover caption; their
// states set from the table's rules on every refresh; the bathe and vet
// blinks.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/math.h"
#include "screens/pet/care_actions.h"

namespace velmora {

class Label;
class Node;
class Panel;
class PictureButton;
struct PetContext;

// The caption that opens beside a toolbar button while the pointer is over it.
class HoverCaption {
public:
    static constexpr float GAP = 8;
    HoverCaption(const PetContext& ctx, Node& host);
    // Beside `anchor`: to its right when `right`, else to its left.
    void open(const Node& anchor, const std::string& text, bool right);
    void close(const Node* anchor);
    const Node* anchor() const { return anchor_; }
    Node* node() const;
    const std::string& text() const;

private:
    Node& host_;
    Panel* panel_ = nullptr;
    Label* label_ = nullptr;
    const Node* anchor_ = nullptr;
    bool right_ = false;
};

class CareToolbar {
public:
    static constexpr float BADGE_HEIGHT = 22;
    static constexpr float RIGHT_TOP = 64, RIGHT_BOTTOM = 16, RIGHT_GAP = 8;
    static constexpr float LEFT_BOTTOM = 111, LEFT_GAP = 10;
    // The left column keeps below the header.
    static constexpr float LEFT_TOP = 170;
    static constexpr float PHONE_RIGHT_GAP = -24, PHONE_LEFT_GAP = -21, PHONE_PULL_UP = 24.948f;
    static constexpr float DISABLED_OPACITY = 0.5f;
    static constexpr float BLINK_LOW = 0.35f;
    static constexpr double BLINK_HALF_SEC = 0.3;

    CareToolbar(const PetContext& ctx, Node& screen, HoverCaption& caption, std::function<void(CareId)> on_press);

    // Every button's state from its rule (the lockout has the last word).
    void apply(const PetSnapshot& s);
    // The blinks, once per frame.
    void blink(double dt);
    void set_bathe_blink(bool on);
    void set_vet_blink(bool on);
    bool bathe_blink() const { return bathe_blink_; }
    bool vet_blink() const { return vet_blink_; }

    // Changes a button's caption; an open caption shows the new text.
    void _set_care_button_text(CareId id, const std::string& text);
    // The captions in the current language.
    void relabel();

    Node* holder(CareId id) const { return buttons_[static_cast<std::size_t>(id)].holder; }
    PictureButton* button(CareId id) const { return buttons_[static_cast<std::size_t>(id)].button; }
    // Hides both columns (the book lies beside the puppy) or gives them back.
    void set_hidden(bool hidden);
    // The width the right column takes from the screen's right edge.
    float right_clearance() const;

private:
    struct Button {
        Node* holder = nullptr;
        PictureButton* button = nullptr;
        Panel* badge = nullptr;
        Label* badge_text = nullptr;
        std::string caption;
        const char* caption_key = nullptr;
        bool caption_right = false;
        int64_t shown_countdown = -2;
        CareState state;
        bool applied = false;
    };
    void _build_button(const CareAction& row);
    void _layout();
    void _set_countdown(Button& b, int64_t seconds);
    void _set_opacity(CareId id, bool enabled);

    const PetContext& ctx_;
    Node& screen_;
    HoverCaption& caption_;
    std::function<void(CareId)> on_press_;
    std::array<Button, CARE_ACTIONS.size()> buttons_{};
    bool bathe_blink_ = false, vet_blink_ = false;
    double bathe_blink_t_ = 0, vet_blink_t_ = 0;
    bool layout_dirty_ = true;
    bool hidden_ = false;
    Vec2 laid_out_for_;
};

}  // namespace velmora
