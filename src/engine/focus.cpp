#include "engine/focus.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/base_button.h"
#include "engine/button.h"
#include "engine/containers.h"
#include "engine/layers.h"
#include "engine/picture_button.h"
#include "engine/text_input.h"
#include "engine/ui.h"

namespace velmora {
namespace {

// Above every screen and every layer, the debug panel's included.
constexpr int RING_Z = 2'000'000'000;
// The ring: an ink line round a cream band, standing a little off the
// control, so that it shows on honey, teal, cream and picture buttons alike.
constexpr Color RING_INK = Color::hex(0x4A3B2A);
constexpr Color RING_CREAM = Color::hex(0xF7E7C4);
constexpr float RING_GAP = 3;    // between the control and the cream band
constexpr float RING_CREAM_WIDTH = 3;
constexpr float RING_INK_WIDTH = 2;
constexpr std::size_t EARLIER_KEPT = 16;

// The ring as a node on top of everything: it takes no pointer and draws
// the focus manager's rectangle, so whatever the frame draws decides, as
// for every other node, whether the screen changed.
class FocusRing : public Node {
public:
    explicit FocusRing(FocusNav& nav) : Node("focus_ring"), nav_(nav) {
        place(Anchor::full_rect);
        pointer_filter = PointerFilter::ignore;
    }
    std::string_view kind() const override { return "FocusRing"; }
    void process(double) override { nav_.update(); }
    void draw(const Painter& p) const override {
        const Rect r = nav_.ring_rect();
        if (r.w <= 0 || r.h <= 0) return;
        const float radius = nav_.ring_radius();
        const Color fade{1, 1, 1, nav_.ring_opacity()};
        const Painter faded{p.r, p.xf, p.mod * fade};
        const float outer = RING_CREAM_WIDTH + RING_INK_WIDTH;
        StyleBox ink = StyleBox::flat(Color{0, 0, 0, 0}, radius + outer).with_border(RING_INK_WIDTH, RING_INK);
        faded.box(ink, {r.x - outer, r.y - outer, r.w + 2 * outer, r.h + 2 * outer});
        StyleBox cream = StyleBox::flat(Color{0, 0, 0, 0}, radius + RING_CREAM_WIDTH)
                             .with_border(RING_CREAM_WIDTH, RING_CREAM);
        faded.box(cream, {r.x - RING_CREAM_WIDTH, r.y - RING_CREAM_WIDTH, r.w + 2 * RING_CREAM_WIDTH,
                      r.h + 2 * RING_CREAM_WIDTH});
    }

private:
    FocusNav& nav_;
};

void collect(Node& n, const FocusNav& nav, std::vector<Node*>& out) {
    if (!n.visible() || n.is_queued_for_removal()) return;
    if (FocusNav::is_control(n) && nav.is_reachable(n)) out.push_back(&n);
    for (Node* c : n.draw_order()) collect(*c, nav, out);
}

bool is_text_field(const Node* n) {
    const auto* t = dynamic_cast<const TextInput*>(n);
    return t && t->editable;
}

// The corner radius the control itself is drawn with (its normal look).
float control_radius(const Node& n) {
    if (const auto* b = dynamic_cast<const Button*>(&n)) return b->look.normal.radii[0];
    if (const auto* b = dynamic_cast<const PictureButton*>(&n); b && b->background) return b->background->radii[0];
    if (const auto* t = dynamic_cast<const TextInput*>(&n)) return t->look.normal.radii[0];
    if (const auto* p = dynamic_cast<const Panel*>(&n)) return p->style().radii[0];
    return 12;
}

}  // namespace

FocusNav::FocusNav(Ui& ui) : ui_(ui) {}

bool FocusNav::is_control(const Node& n) {
    if (n.key_press) return true;
    if (const auto* b = dynamic_cast<const BaseButton*>(&n)) return !b->is_disabled();
    return is_text_field(&n);
}

bool FocusNav::is_reachable(Node& n) const {
    if (!n.ui() || !n.is_visible_in_tree() || n.is_queued_for_removal()) return false;
    const Rect r = n.global_rect();
    if (r.w < 1 || r.h < 1) return false;
    // Only inside the topmost layer that stops input, and only where a click
    // at the control's centre would land on it (not under a popup's dimmer,
    // not scrolled out of its area).
    Node& top = scope();
    bool inside = &top == &ui_.root();
    for (const Node* p = &n; p && !inside; p = p->parent()) inside = p == &top;
    if (!inside) return false;
    for (Node* h = ui_.hit_test(r.centre()); h; h = h->parent()) {
        if (h == &n) return true;
    }
    return false;
}

Node& FocusNav::scope() const {
    // The layer keys go to (one rule for typed keys and navigation alike).
    Node* layer = ui_.key_layer();
    return layer ? *layer : ui_.root();
}

std::vector<Node*> FocusNav::controls() const {
    std::vector<Node*> out;
    collect(scope(), *this, out);
    return out;
}

bool FocusNav::shown() const {
    Node* c = current_.get();
    return keyboard_ && c && is_control(*c) && is_reachable(*c);
}

void FocusNav::ensure_ring() {
    if (ring_.get()) return;
    auto* ring = ui_.root().add<FocusRing>(*this);
    ring->set_z_index(RING_Z);
    ring_ = ring->ref();
}

void FocusNav::move_to(Node* n) {
    Node* old = current_.get();
    if (old && old != n) {
        std::erase_if(earlier_, [old](const NodeRef<Node>& r) { return r.get() == old || r.expired(); });
        earlier_.push_back(old->ref());
        if (earlier_.size() > EARLIER_KEPT) earlier_.erase(earlier_.begin());
    }
    current_ = n ? n->ref() : NodeRef<Node>{};
    tell_entered(keyboard_ ? n : nullptr);
    // Typing goes to a text field while it has the focus, and only then.
    if (is_text_field(n)) ui_.set_focus(n);
    else if (is_text_field(ui_.focused())) ui_.set_focus(nullptr);
}

void FocusNav::focus(Node* n) {
    keyboard_ = true;
    ensure_ring();
    move_to(n);
}

Node* FocusNav::fallback() const {
    for (auto it = earlier_.rbegin(); it != earlier_.rend(); ++it) {
        Node* n = it->get();
        if (n && is_control(*n) && is_reachable(*n)) return n;
    }
    const std::vector<Node*> all = controls();
    // A text field that already takes the typing (the name field) first.
    for (Node* n : all) {
        if (n == ui_.focused()) return n;
    }
    return all.empty() ? nullptr : all.front();
}

void FocusNav::step(int delta) {
    const std::vector<Node*> all = controls();
    if (all.empty()) return;
    Node* c = current_.get();
    const auto it = std::find(all.begin(), all.end(), c);
    if (it == all.end()) {
        move_to(delta > 0 ? all.front() : all.back());
        return;
    }
    const auto n = static_cast<std::ptrdiff_t>(all.size());
    const std::ptrdiff_t i = ((it - all.begin()) + delta + n) % n;
    move_to(all[static_cast<std::size_t>(i)]);
}

void FocusNav::move_towards(Vec2 dir) {
    Node* c = current_.get();
    const std::vector<Node*> all = controls();
    if (!c || std::find(all.begin(), all.end(), c) == all.end()) {
        if (!all.empty()) move_to(fallback());
        return;
    }
    const Rect from = c->global_rect();
    const Vec2 o = from.centre();
    // The nearest control ahead; one beside the way counts as farther, by
    // three times its distance off the line (none when the other's span
    // across the way overlaps this one's), and one more off the line than
    // twice its distance ahead is not that way at all.
    Node* best = nullptr;
    float best_score = std::numeric_limits<float>::max();
    for (Node* n : all) {
        if (n == c) continue;
        const Rect r = n->global_rect();
        const Vec2 d = r.centre() - o;
        const float ahead = d.x * dir.x + d.y * dir.y;
        if (ahead < 1) continue;
        float off;
        if (dir.x != 0) off = std::max({0.f, r.y - from.bottom(), from.y - r.bottom()});
        else off = std::max({0.f, r.x - from.right(), from.x - r.right()});
        if (off > 2 * ahead) continue;  // far off to the side: not that way
        const float score = ahead + 3 * off;
        if (score < best_score) {
            best_score = score;
            best = n;
        }
    }
    if (best) move_to(best);
}

void FocusNav::activate(Node& n) {
    if (n.key_press) {
        auto fn = n.key_press;  // the action may remove the node
        fn();
    } else if (auto* b = dynamic_cast<BaseButton*>(&n)) {
        b->press();
    }
}

bool FocusNav::key(const KeyEvent& e) {
    if (e.ctrl || e.alt) return false;
    const bool tab = e.key == SDLK_TAB;
    const bool arrow = !e.shift && (e.key == SDLK_LEFT || e.key == SDLK_RIGHT || e.key == SDLK_UP || e.key == SDLK_DOWN);
    const bool press = !e.shift && (e.key == SDLK_RETURN || e.key == SDLK_KP_ENTER || e.key == SDLK_SPACE);
    if (!tab && !arrow && !press) return false;
    if (press) {
        if (!keyboard_) return false;
        // A space typed into a text field is the field's.
        if (e.key == SDLK_SPACE && is_text_field(ui_.focused())) return false;
        Node* c = current_.get();
        if (!c || !is_control(*c) || !is_reachable(*c)) {
            move_to(fallback());
            return true;
        }
        if (!e.repeat) activate(*c);
        return true;
    }
    ensure_ring();
    const bool was_shown = shown();
    keyboard_ = true;
    tell_entered(current_.get());
    // The first navigation key shows where the focus is (or puts it on the
    // first control) before any key moves it.
    if (!was_shown) {
        Node* c = current_.get();
        if (!c || !is_control(*c) || !is_reachable(*c)) move_to(fallback());
        return true;
    }
    if (tab) step(e.shift ? -1 : 1);
    else if (e.key == SDLK_LEFT) move_towards({-1, 0});
    else if (e.key == SDLK_RIGHT) move_towards({1, 0});
    else if (e.key == SDLK_UP) move_towards({0, -1});
    else move_towards({0, 1});
    return true;
}

void FocusNav::pointer_used() {
    keyboard_ = false;
    tell_entered(nullptr);
}

void FocusNav::tell_entered(Node* n) {
    Node* old = entered_.get();
    if (old == n) return;
    entered_ = n ? n->ref() : NodeRef<Node>{};
    // Not to a control the pointer is on already: it was told.
    if (old && old != ui_.hovered()) old->mouse_exited.emit();
    if (n && n != ui_.hovered() && entered_.get() == n) n->mouse_entered.emit();
}

void FocusNav::update() {
    if (!keyboard_) return;
    Node* c = current_.get();
    if (c && is_control(*c) && is_reachable(*c)) return;
    Node* next = fallback();
    if (next != c) move_to(next);
}

Rect FocusNav::ring_rect() const {
    if (!shown()) return {};
    const Rect r = current_.get()->global_rect();
    return {r.x - RING_GAP, r.y - RING_GAP, r.w + 2 * RING_GAP, r.h + 2 * RING_GAP};
}

float FocusNav::ring_opacity() const {
    float a = 1;
    for (const Node* n = current_.get(); n; n = n->parent()) a *= n->opacity() * n->tint().a;
    return std::clamp(a, 0.f, 1.f);
}

float FocusNav::ring_radius() const {
    Node* c = current_.get();
    if (!c) return 0;
    const Rect r = c->global_rect();
    const float half = std::min(r.w, r.h) / 2;
    return std::min(control_radius(*c), half) + RING_GAP;
}

}  // namespace velmora
