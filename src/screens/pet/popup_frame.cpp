#include "screens/pet/popup_frame.h"

#include "engine/layers.h"
#include "engine/tween.h"
#include "engine/widgets.h"
#include "game/ui_helpers.h"

namespace velmora {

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

Label* add_popup_text(VBox& box, std::string text, float font_size, float width) {
    auto* l = box.add_child(UIHelpers::body(std::move(text), font_size));
    l->h_align = Align::centre;
    l->set_min_size({width, 0});
    l->h_flags.fill = false;
    return l;
}

}  // namespace velmora
