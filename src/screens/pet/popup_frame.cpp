#include "screens/pet/popup_frame.h"

#include <SDL_keycode.h>

#include "engine/base_button.h"
#include "engine/color_rect.h"
#include "engine/label.h"
#include "engine/layers.h"
#include "engine/tween.h"
#include "engine/ui.h"
#include "kit/ui_helpers.h"

namespace velmora {
namespace {

// The frame in which Escape last closed something: a key that reaches a
// layer twice (through the focused control and the window's own signal)
// still closes only one.
struct EscapeMark {
    const Ui* ui = nullptr;
    uint64_t frame = 0;
};
EscapeMark g_escape;

// Sits in a layer and presses its close button on Escape. It listens to the
// window's keys, so it hears them wherever the focus is, and acts only
// while its layer is the topmost one that stops the pointer.
class EscapeKey : public Node {
public:
    EscapeKey(Node& layer, BaseButton& button)
        : Node("escape_key"), layer_(layer.ref()), button_(button.ref_as<BaseButton>()) {
        pointer_filter = PointerFilter::ignore;
        // Nothing to draw or lay out, and no line of a UI script's tree.
        set_visible(false);
        entered_tree.connect_forever([this] {
            if (ui()) keep(ui()->key_pressed.connect([this](const KeyEvent& e) { on_key(e); }));
        });
    }

    bool on_key(const KeyEvent& e) override {
        if ((e.key != SDLK_ESCAPE && e.key != SDLK_AC_BACK) || e.ctrl || e.shift || e.alt || e.repeat) return false;
        Ui* u = ui();
        Node* layer = layer_.get();
        BaseButton* button = button_.get();
        if (!u || !layer || !button || (g_escape.ui == u && g_escape.frame == u->frame_count())) return false;
        if (!button->is_visible_in_tree() || button->is_disabled() || button->is_queued_for_removal()) return false;
        if (_topmost_stopping(*u) != layer) return false;
        g_escape = {u, u->frame_count()};
        button->press();
        return true;
    }

private:
    static const Node* _topmost_stopping(Ui& u) {
        const std::vector<const Node*> shown = u.layers().shown();
        for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
            const LayerOptions* o = u.layers().options_of(*it);
            if (o && o->stops_input) return *it;
        }
        return nullptr;
    }

    NodeRef<Node> layer_;
    NodeRef<BaseButton> button_;
};

}  // namespace

Node* make_overlay(LayerStack& layers, std::string name, bool holds_time) {
    const LayerOptions options{name, LayerBand::scene, true, holds_time};
    Node* layer = layers.push(std::make_unique<Node>(std::move(name)), options);
    auto* dim = layer->add<ColorRect>(Color{0, 0, 0, PopupFrame::DIM_ALPHA}, "popup_dim");
    dim->place(Anchor::full_rect);
    dim->pointer_filter = PointerFilter::stop;
    return layer;
}

Node* center(Node& overlay) {
    auto* c = overlay.add<Centre>("popup_centre");
    c->place(Anchor::full_rect);
    c->pointer_filter = PointerFilter::pass;
    return c;
}

Panel* make_popup_panel(Node& parent, Vec2 min_size) {
    auto* panel = parent.add<Panel>("DialogPanel", "popup_panel");
    panel->set_min_size(min_size);
    panel->set_scale({PopupFrame::OPEN_SCALE_FROM, PopupFrame::OPEN_SCALE_FROM});
    panel->set_opacity(0);
    // The spring pivots on the panel's centre, known once it is laid out.
    panel->resized.connect_forever([panel] { panel->set_pivot_centre(); });
    auto tw = panel->create_tween();
    tw->set_parallel();
    tw->prop(panel, TweenProp::scale, Vec2{1, 1}, PopupFrame::OPEN_SCALE_SEC, Ease::back_out);
    tw->prop(panel, TweenProp::opacity, 1.0f, PopupFrame::OPEN_FADE_SEC, Ease::linear);
    return panel;
}

VBox* popup_vbox(Panel& panel) {
    auto* m = panel.add<Margins>(PopupFrame::MARGIN_X, PopupFrame::MARGIN_Y, PopupFrame::MARGIN_X, PopupFrame::MARGIN_Y);
    auto* box = m->add<VBox>(PopupFrame::GAP, "popup_box");
    box->alignment = Align::centre;
    return box;
}

OverlayPopup open_popup(LayerStack& layers, Vec2 min_size, std::string name, bool holds_time) {
    OverlayPopup p;
    p.layer = make_overlay(layers, std::move(name), holds_time);
    p.panel = make_popup_panel(*center(*p.layer), min_size);
    p.column = popup_vbox(*p.panel);
    return p;
}

void close_popup(Node* layer) {
    if (layer && !layer->is_queued_for_removal()) layer->queue_free();
}

void close_on_escape(Node* layer, BaseButton* button) {
    if (layer && button) layer->add<EscapeKey>(*layer, *button);
}

Label* add_popup_text(VBox& box, std::string text, float font_size, float width) {
    auto* l = box.add_child(UIHelpers::body(std::move(text), font_size));
    l->h_align = Align::centre;
    l->set_min_size({width, 0});
    l->h_flags.fill = false;
    return l;
}

}  // namespace velmora
