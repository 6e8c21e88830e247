// The pet screen's corner buttons: the skip button (lightweight builds
// only) with its count, blink and three popups; the help button with its
// three outside links; the book button that opens the care book beside the
// puppy. The frame adds them over its avatar area and lends them its host.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "asset_paths.h"
#include "engine/node.h"
#include "screens/pet/overlays/overlay_context.h"
#include "screens/pet/pet_host.h"

namespace velmora {

class Label;
class PetBook;
class PictureButton;

class CornerButtons : public Node {
public:
    static constexpr double SKIP_BLINK_DURATION_SEC = 2.0;
    static constexpr double BOOK_RIGHT_EDGE = 0.75;
    static constexpr const char* SKIP_ICON = asset::ui::skip_icon;
    static constexpr const char* BOOK_ICON = asset::ui::book_icon;
    static constexpr const char* HELP_ICON = asset::ui::icon_help;

    CornerButtons(const OverlayContext& ctx, PetHost host, bool mobile_scaling);
    std::string_view kind() const override { return "CornerButtons"; }

    // The per-frame part: the skip button's blink and visibility.
    void step(double dt);
    // The refresh pass: the skip count and visibility.
    void refresh();
    void start_skip_blink() { _skip_blink_timer = SKIP_BLINK_DURATION_SEC; }

    void on_skip_pressed();
    void on_help_pressed();
    void open_book();
    void close_book();
    bool book_open() const { return _book.get() != nullptr; }
    PetBook* book() const { return _book.get(); }

    double _skip_blink_timer = 0;
    bool _was_skippable_timer_active = false;

private:
    void _build_skip_button();
    bool _skip_visible() const;

    OverlayContext ctx_;
    PetHost host_;
    Node* _skip_wrap = nullptr;
    Label* _skip_badge_lbl = nullptr;
    NodeRef<PetBook> _book;
    NodeRef<Node> book_layer_;
};

// The skip popups: none left, confirm (use one), and the welcome gift.
OverlayPopup show_skip_none(const OverlayContext& ctx);
OverlayPopup show_skip_confirm(const OverlayContext& ctx, std::function<void()> on_used);
OverlayPopup show_skip_welcome(const OverlayContext& ctx, std::function<void()> on_ok);
// The welcome gift once per pet: shows it and clears the pending flag when
// it is due; false when it is not.
bool offer_skip_welcome(const OverlayContext& ctx, std::function<void()> on_ok);

}  // namespace velmora
