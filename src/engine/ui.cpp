/*
 * Owns the node tree and drives it through each frame: update() advances time, layout() places the
 * nodes, and draw() or record() walks them back to front. Pointer calls find a node with
 * hit_test(), which walks the same order from the front, and pass the event up through its
 * parents; keys start from the focused node or the top layer. Handlers can change the tree while
 * it is being worked on, so nodes are remembered as NodeRefs, lists are moved out or copied before
 * callbacks run, and queued removals wait for the end of update().
 */
#include "engine/ui.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/frame_clip.h"
#include "engine/offscreen.h"
#include "engine/state_hash.h"

namespace velmora {
namespace {
constexpr int LAYERS_Z = 1'000'000;
}  // namespace

Ui::Ui() : root_(std::make_unique<Node>("root")) {
    root_->set_ui(this);
    // The root itself takes no pointer events, so a point over no other node hits nothing and
    // hit_test() returns null.
    root_->pointer_filter = PointerFilter::ignore;
    root_->fit({0, 0, 1280, 720});
    layers();
}

LayerStack& Ui::layers() {
    // Made again should a test take everything off the root.
    if (LayerStack* l = layers_.get()) return *l;
    auto* l = root_->add<LayerStack>();
    l->set_z_index(LAYERS_Z);  // above every screen and whatever else the root holds
    layers_ = l->ref_as<LayerStack>();
    return *l;
}

Ui::~Ui() {
    // Nodes may reach the UI from their destructors (connections held by
    // widgets); drop the tree while the rest is still whole.
    root_.reset();
}

void Ui::set_viewport(Vec2 size) { root_->fit({0, 0, size.x, size.y}); }

// Kept apart from tweens_: a tween added between two updates is only moved over by the first of
// them and gets its first step in the second.
void Ui::add_tween(std::shared_ptr<Tween> t) { new_tweens_.push_back(std::move(t)); }

Ui::TimerId Ui::after(double seconds, std::function<void()> fn, Node* bound) {
    const TimerId id = next_timer_++;
    timers_.push_back(Timer{id, seconds, -1, std::move(fn), bound ? bound->ref() : NodeRef<Node>{}, bound != nullptr});
    return id;
}

Ui::TimerId Ui::after_frames(int frames, std::function<void()> fn, Node* bound) {
    const TimerId id = next_timer_++;
    // Clamped because a negative frames_left marks a timer that runs by seconds. Both 0 and 1 fire
    // in the next update.
    timers_.push_back(Timer{id, 0, std::max(0, frames), std::move(fn), bound ? bound->ref() : NodeRef<Node>{}, bound != nullptr});
    return id;
}

// Only empties the callback; the entry itself is erased by the next update(), so the list does not
// shift under a loop.
void Ui::cancel(TimerId id) {
    for (Timer& t : timers_) {
        if (t.id == id) t.fn = nullptr;
    }
}

void Ui::update(double dt) {
    ++frames_;
    begin_clip_frame();
    // Timers: those due fire in the order they were made; new ones made by a
    // callback wait for the next frame.
    std::vector<Timer> due;
    // Due timers are moved out before any callback runs, because a callback may call after() and
    // make timers_ reallocate. The exchange leaves an entry with no callback, which the erase
    // below removes.
    for (Timer& t : timers_) {
        if (!t.fn) continue;
        if (t.frames_left >= 0) {
            if (--t.frames_left <= 0) due.push_back(std::exchange(t, Timer{}));
        } else {
            t.seconds_left -= dt;
            // The small margin absorbs rounding: 1.0 less ten steps of 0.1 leaves about 1.4e-16,
            // which would otherwise cost one more frame.
            if (t.seconds_left <= 1e-9) due.push_back(std::exchange(t, Timer{}));
        }
    }
    std::erase_if(timers_, [](const Timer& t) { return !t.fn; });
    for (Timer& t : due) {
        // Checked just before the call, since an earlier callback in this batch may have removed
        // the node.
        if (t.has_bound && !t.bound.get()) continue;
        if (t.fn) t.fn();
    }

    // Tweens made during this frame start with the next one.
    std::vector<std::shared_ptr<Tween>> running;
    running.swap(tweens_);
    for (auto& t : running) {
        if (t->step(dt)) tweens_.push_back(std::move(t));
    }
    for (auto& t : new_tweens_) {
        // A tween killed before its first step is dropped here.
        if (t->is_running()) tweens_.push_back(std::move(t));
    }
    new_tweens_.clear();

    process_tree(*root_, dt);
    free_queued();
}

// A node queued for removal is skipped with its whole subtree. The copied pointers are used after
// earlier siblings have run, so nodes removed while processing must go through the queue.
void Ui::process_tree(Node& n, double dt) {
    if (n.queued_free_) return;
    n.process(dt);
    // Copy: processing may add children.
    const std::vector<Node*> kids = [&] {
        std::vector<Node*> v;
        for (auto& c : n.children_) v.push_back(c.get());
        return v;
    }();
    for (Node* c : kids) process_tree(*c, dt);
}

void Ui::free_queued() {
    // Freed nodes may queue others from their destructors; loop until done.
    while (!to_free_.empty()) {
        auto batch = std::move(to_free_);
        to_free_.clear();
        for (auto& ref : batch) {
            // A node queued twice, or destroyed along with its parent, gives null here and is
            // passed over.
            if (Node* n = ref.get()) {
                if (n == root_.get()) continue;
                n->detach();  // the returned owner destroys it here
            }
        }
    }
}

void Ui::layout() {
    begin_layout_pass();
    layout_node(*root_);
    end_layout_pass();
    // A control the layout moved away from the pointer (or under it) is
    // hovered no more (or now).
    if (last_pointer_.x > -1e5f) set_hovered(hit_test(last_pointer_));
    // Moved out first, so a node that a handler adds to resized_ waits for the next layout().
    auto pending = std::move(resized_);
    resized_.clear();
    for (auto& ref : pending) {
        if (Node* n = ref.get()) n->resized.emit();
    }
}

void Ui::layout_node(Node& n) {
    n.arrange();
    for (auto& c : n.children_) {
        if (c->visible_ && !c->queued_free_) layout_node(*c);
    }
}

void Ui::draw(Renderer& r, const Affine& root_xf) {
    draw_node(r, *root_, root_xf, Color::white());
}

std::vector<DrawCommand> Ui::record(Renderer& r, const Affine& root_xf, int w, int h) {
    r.begin_record(root_xf.a, w, h);
    draw_node(r, *root_, root_xf, Color::white());
    return r.end_record();
}

void Ui::draw_node(Renderer& r, const Node& n, const Affine& parent_xf, Color parent_mod) {
    if (!n.visible_ || n.queued_free_) return;
    Color mod = parent_mod * n.tint_;
    // Opacity multiplies down the tree: 0.5 inside 0.5 draws at 0.25. Below the threshold the
    // whole subtree is skipped.
    mod.a *= n.opacity_;
    if (mod.a <= 0.001f) return;
    const Affine xf = parent_xf * n.local_transform();
    if (n.cache_as_image) {
        draw_cached(r, n, xf, mod);
        return;
    }
    draw_content(r, n, xf, mod);
}

// Leaves out the node's own transform, tint, opacity and visibility, which the caller must have
// applied. That lets draw_cached() and render_to_image() draw a node in its own units.
void Ui::draw_content(Renderer& r, const Node& n, const Affine& xf, Color mod) {
    r.set_owner(&n);
    n.draw(Painter{r, xf, mod});
    if (n.children_.empty()) return;
    // Pushed after the node's own drawing, so the clip cuts only the children.
    if (n.clip_contents) r.push_clip({0, 0, n.size_.x, n.size_.y}, xf);
    for (const Node* c : n.draw_order()) draw_node(r, *c, xf, mod);
    if (n.clip_contents) r.pop_clip();
}

namespace {
// The pixel size of a node's picture at `scale`.
std::pair<int, int> picture_size(Vec2 size, float scale) {
    // Rounded up so a part pixel at the edge is kept: 10.2 units at scale 1.5 are 15.3 pixels and
    // give 16.
    return {static_cast<int>(std::ceil(size.x * scale)), static_cast<int>(std::ceil(size.y * scale))};
}
}  // namespace

// Records the subtree on every draw to get its hash, and paints it again only when the hash or the
// missing image calls for it. The picture is made with a white mod; the node's tint and opacity
// are applied when it is placed, so fading does not repaint it.
void Ui::draw_cached(Renderer& r, const Node& n, const Affine& xf, Color mod) {
    const float s = r.view_scale();
    const auto [w, h] = picture_size(n.size_, s);
    if (w <= 0 || h <= 0 || s <= 0) return;
    if (!n.subtree_cache_) n.subtree_cache_ = std::make_unique<SubtreeCache>();
    SubtreeCache& c = *n.subtree_cache_;
    // What the subtree draws, recorded on its own target: the picture is
    // drawn again exactly when that changes.
    Renderer* own = c.target.renderer(w, h, s);
    if (!own) {
        draw_content(r, n, xf, mod);
        return;
    }
    own->begin_record(s, w, h);
    draw_content(*own, n, Affine::scale({s, s}), Color::white());
    StateHash hash;
    for (const DrawCommand& d : own->end_record()) {
        hash.add(d.hash);
        // Two 32-bit numbers share one 64-bit word. The step through uint32_t keeps a negative y
        // from spreading its sign bits over x.
        hash.add(static_cast<uint64_t>(static_cast<uint32_t>(d.bounds.x)) << 32 | static_cast<uint32_t>(d.bounds.y));
        hash.add(static_cast<uint64_t>(static_cast<uint32_t>(d.bounds.w)) << 32 | static_cast<uint32_t>(d.bounds.h));
    }
    hash.add(s);
    // Divided back by the scale from the rounded pixel size, so one picture pixel stays one output
    // pixel.
    const Rect dst{0, 0, w / s, h / s};
    if (!c.image || c.drawn_hash != hash.h) {
        own = c.target.begin(w, h, s);
        draw_content(*own, n, Affine::scale({s, s}), Color::white());
        c.image = c.target.finish();
        c.drawn_hash = hash.h;
        ++c.renders;
    }
    if (!c.image) return;
    r.set_owner(&n);
    // Recorded as the subtree's number, so the picture counts as changed
    // exactly when what it shows does (and when it moves, turns or fades).
    if (r.recording()) r.record_picture(hash.h, *c.image, dst, xf, mod);
    else Painter{r, xf, mod}.image(*c.image, dst);
}

std::shared_ptr<Image> Ui::render_to_image(const Node& n, float scale) {
    const auto [w, h] = picture_size(n.size_, scale);
    if (w <= 0 || h <= 0 || scale <= 0) return nullptr;
    Offscreen target;
    Renderer* r = target.begin(w, h, scale);
    if (!r) return nullptr;
    draw_content(*r, n, Affine::scale({scale, scale}), Color::white());
    return target.finish();
}

Node* Ui::hit_node(Node& n, const Affine& parent_xf, Vec2 p) {
    if (!n.visible_ || n.queued_free_) return nullptr;
    const Affine xf = parent_xf * n.local_transform();
    const auto inv = xf.inverse();
    // A transform without an inverse, such as a scale of 0, leaves nothing to hit.
    if (!inv) return nullptr;
    const Vec2 local = inv->apply(p);
    // The right and bottom edges are excluded, so a point on the border of two touching nodes lies
    // in only one.
    const bool inside = local.x >= 0 && local.y >= 0 && local.x < n.size_.x && local.y < n.size_.y;
    if (n.clip_contents && !inside) return nullptr;
    const auto& order = n.draw_order();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if (Node* h = hit_node(**it, xf, p)) return h;
    }
    if (inside && n.pointer_filter != PointerFilter::ignore) return &n;
    return nullptr;
}

Node* Ui::hit_test(Vec2 p) { return hit_node(*root_, Affine{}, p); }

void Ui::deliver(Node* target, PointerEvent e) {
    // The target, then up through `pass` nodes until one stops it.
    for (Node* n = target; n; n = n->parent_) {
        if (n->pointer_filter == PointerFilter::ignore) continue;
        // Either handler may destroy the node, and the loop still needs its parent_ afterwards.
        NodeRef<Node> alive = n->ref();
        e.local = n->to_local(e.global);
        n->on_pointer(e);
        if (!alive.get()) return;
        n->pointer_input.emit(e);
        if (!alive.get()) return;
        // The wheel goes on up to whatever scrolls; other events end at
        // the first node that stops them.
        if (n->pointer_filter == PointerFilter::stop && e.type != PointerEvent::Type::wheel) return;
    }
}

void Ui::set_hovered(Node* n) {
    Node* old = hovered_.get();
    if (old == n) return;
    hovered_ = n ? n->ref() : NodeRef<Node>{};
    if (old) {
        old->on_hover(false);
        old->mouse_exited.emit();
    }
    // The old node's handlers may have moved the hover or destroyed n, so it is entered only if it
    // still holds the hover.
    if (n && hovered_.get() == n) {
        n->on_hover(true);
        n->mouse_entered.emit();
    }
}

void Ui::pointer_move(Vec2 p) {
    last_pointer_ = p;
    Node* target = hit_test(p);
    set_hovered(target);
    PointerEvent e{PointerEvent::Type::move, p, {}, 0, 0, true};
    // A pressed node follows the pointer even when it leaves it (dragging).
    if (Node* pressed = pressed_.get(); pressed && pressed != target) {
        e.local = pressed->to_local(p);
        e.inside = false;
        pressed->on_pointer(e);
    }
    if (target) deliver(target, e);
}

void Ui::pointer_down(Vec2 p, int button) {
    if (nav_) nav_->pointer_used();
    // Brings hover up to date first, as a press can come without a move before it. The hit test is
    // then repeated because move handlers may have changed the tree.
    pointer_move(p);
    Node* target = hit_test(p);
    if (!target || !target->focusable()) set_focus(nullptr);
    if (!target) return;
    // Pressing a disabled focusable node leaves the focus where it was.
    if (target->focusable() && !target->is_disabled()) set_focus(target);
    pressed_ = target->ref();
    deliver(target, PointerEvent{PointerEvent::Type::down, p, {}, button, 0, true});
}

// The release goes to the node that took the press, wherever the pointer is now. inside tells it
// whether the pointer is over it or one of its descendants, which is how a button knows a click
// from a drag away.
void Ui::pointer_up(Vec2 p, int button) {
    pointer_move(p);
    Node* pressed = pressed_.get();
    pressed_ = {};
    if (!pressed) return;
    Node* target = hit_test(p);
    bool inside = false;
    for (Node* n = target; n; n = n->parent_) {
        if (n == pressed) inside = true;
    }
    deliver(pressed, PointerEvent{PointerEvent::Type::up, p, {}, button, 0, inside});
}

void Ui::pointer_wheel(Vec2 p, float dy) {
    if (Node* target = hit_test(p)) deliver(target, PointerEvent{PointerEvent::Type::wheel, p, {}, 0, dy, true});
}

// pressed_ is kept, so a drag can go on outside the window.
void Ui::pointer_leave() {
    last_pointer_ = {-1e6f, -1e6f};
    set_hovered(nullptr);
}

void Ui::set_focus(Node* n) {
    Node* old = focused_.get();
    if (old == n) return;
    focused_ = n ? n->ref() : NodeRef<Node>{};
    if (old) old->on_focus(false);
    if (n) n->on_focus(true);
}

FocusNav& Ui::focus_nav() {
    if (!nav_) nav_ = std::make_unique<FocusNav>(*this);
    return *nav_;
}

Node* Ui::key_layer() const {
    const LayerStack* stack = layers_.get();
    return stack ? stack->topmost_stopping_input() : nullptr;
}

bool Ui::takes_keys(const Node* n) const {
    const Node* layer = key_layer();
    if (!layer) return true;
    for (const Node* p = n; p; p = p->parent()) {
        if (p == layer) return true;
    }
    return false;
}

void Ui::key(const KeyEvent& e) {
    Node* f = focused_.get();
    // A focused node that may take keys but declines one passes it to navigation, not to the
    // layer.
    if (f && f->is_visible_in_tree() && takes_keys(f)) {
        if (f->on_key(e)) return;
    } else if (Node* layer = key_layer(); layer && layer->on_key(e)) {
        return;
    }
    if (focus_nav().key(e)) return;
    key_pressed.emit(e);
}

// Unlike keys, text has no fallback to the layer: without a fitting focused node it is dropped.
void Ui::text(std::string_view utf8) {
    if (Node* f = focused_.get(); f && f->is_visible_in_tree() && takes_keys(f)) f->on_text(utf8);
}

void Ui::compose(std::string_view utf8) {
    if (Node* f = focused_.get(); f && f->is_visible_in_tree() && takes_keys(f)) f->on_compose(utf8);
}

}  // namespace velmora
