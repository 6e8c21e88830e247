// The node: one element of the retained UI tree. Position and size are in
// layout units relative to the parent, set directly or through anchors and
// offsets; scale, rotation and mirror act about the pivot; tint and opacity
// multiply into the children. Removal is deferred to the end of the frame;
// NodeRef is the weak reference that deferred work holds.
//
//   auto* panel = screen->add<Panel>("HudPanel");
//   panel->set_name("hud");
//   panel->place(Anchor::top_right, {256, 48}, {16, 16});
//   auto* ok = panel->add<Button>("OK");
//   Connection c = ok->pressed.connect([] { ... });
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/signal.h"
#include "engine/math.h"
#include "engine/renderer.h"

namespace velmora {

class Ui;
class Node;
class Tween;
struct SubtreeCache;

// What a node does with the pointer: take it (stop), take it and let its
// parent see it too (pass), or let it fall through to what lies below
// (ignore; its children still get it).
enum class PointerFilter { stop, pass, ignore };
enum class Align { begin, centre, end };

// Where something `room` shorter than its slot starts inside it.
inline float align_offset(Align a, float room) {
    switch (a) {
        case Align::centre: return room / 2;
        case Align::end: return room;
        default: return 0;
    }
}

// How a container treats a child: fill the cross axis, take a share of the
// spare room along the main axis (expand, in proportion to ratio), or sit
// at `align` inside its slot when not filling.
struct SizeFlags {
    bool fill = true;
    bool expand = false;
    Align align = Align::centre;
    float ratio = 1;
};

// Where `place` pins a node inside its parent.
enum class Anchor {
    top_left, top_centre, top_right,
    centre_left, centre, centre_right,
    bottom_left, bottom_centre, bottom_right,
    top_wide, bottom_wide, left_wide, right_wide, full_rect,
};

struct PointerEvent {
    enum class Type { move, down, up, wheel };
    Type type = Type::move;
    Vec2 global;    // layout units of the root
    Vec2 local;     // the receiving node's own units
    int button = 1;
    float wheel = 0;
    bool inside = true;  // for `up`: whether the pointer is still over the node
};

struct KeyEvent {
    int key = 0;  // SDL_Keycode
    bool ctrl = false, shift = false, alt = false;
    bool repeat = false;  // the key is held down and the system repeats it
    // "ctrl+shift+d", "f9", "return"
    std::string chord() const;
    // Parses a chord like the above; key 0 when unknown.
    static KeyEvent parse(std::string_view chord);
};

// A weak reference: get() is null once the node is destroyed.
template <class T = Node>
class NodeRef {
public:
    NodeRef() = default;
    explicit NodeRef(std::weak_ptr<Node*> life) : life_(std::move(life)) {}
    T* get() const {
        auto l = life_.lock();
        return l && *l ? static_cast<T*>(*l) : nullptr;
    }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool expired() const { return get() == nullptr; }

private:
    std::weak_ptr<Node*> life_;
};

// Drawing context handed to Node::draw: the node's transform to output
// pixels and the tint and opacity accumulated from its ancestors.
struct Painter {
    Renderer& r;
    Affine xf;
    Color mod;

    void image(const Image& img, const Rect& dst, const Rect& src = {}, Color c = Color::white()) const {
        r.draw_image(img, src, dst, xf, c * mod);
    }
    void box(const StyleBox& s, const Rect& dst) const { r.draw_box(s, dst, xf, mod); }
    void rect(const Rect& dst, Color c) const { r.fill_rect(dst, xf, c * mod); }
    void text(std::string_view t, const FontStyle& f, Vec2 pos, Color c) const { r.draw_text(t, f, pos, xf, c * mod); }
    void line(Vec2 a, Vec2 b, float width, Color c) const { r.draw_polyline({a, b}, width, xf, c * mod); }
    void polyline(const std::vector<Vec2>& pts, float width, Color c, bool closed = false) const {
        r.draw_polyline(pts, width, xf, c * mod, closed);
    }
    void arc(Vec2 centre, float radius, float a0, float a1, float width, int segments, Color c) const {
        r.draw_arc(centre, radius, a0, a1, width, segments, xf, c * mod);
    }
    void convex(const std::vector<Vec2>& pts, Color c) const { r.fill_convex(pts, xf, c * mod); }
};

// The layout pass now running (0: none); Ui::layout brackets its passes.
uint64_t layout_pass();
void begin_layout_pass();
void end_layout_pass();

class Node {
public:
    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // A short word for the kind of widget, shown by the UI script's `tree`.
    virtual std::string_view kind() const { return "Node"; }

    // ---- tree ------------------------------------------------------------
    template <class T, class... Args>
    T* add(Args&&... args) {
        return add_child(std::make_unique<T>(std::forward<Args>(args)...));
    }
    template <class T>
    T* add_child(std::unique_ptr<T> child) {
        T* raw = child.get();
        adopt(std::unique_ptr<Node>(std::move(child)));
        return raw;
    }
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    // Removes the node (and its subtree) at the end of the frame; at once
    // when it is in no UI tree. It stops drawing and taking input now.
    void queue_free();
    bool is_queued_for_removal() const { return queued_free_; }
    // Takes the node out of its parent now, handing back ownership.
    std::unique_ptr<Node> detach();
    void move_to_front();  // last among its siblings (drawn on top)
    // Depth-first search by name, the node itself included.
    Node* find(std::string_view name);
    template <class T>
    T* find_as(std::string_view name) {
        return dynamic_cast<T*>(find(name));
    }
    Ui* ui() const { return ui_; }
    NodeRef<Node> ref() const { return NodeRef<Node>(life_); }
    template <class T>
    NodeRef<T> ref_as() const {
        return NodeRef<T>(life_);
    }

    const std::string& name() const { return name_; }
    void set_name(std::string n) { name_ = std::move(n); }

    // ---- geometry ----------------------------------------------------------
    Vec2 position() const { return position_; }
    Vec2 size() const { return size_; }
    Rect rect() const { return {position_.x, position_.y, size_.x, size_.y}; }
    void set_position(Vec2 p);
    void set_size(Vec2 s);
    void set_rect(const Rect& r) {
        set_position(r.pos());
        set_size(r.size());
    }
    // Anchors are fractions of the parent's size (left, top, right,
    // bottom); offsets are added to them in layout units.
    void set_anchors(float left, float top, float right, float bottom);
    void set_offsets(float left, float top, float right, float bottom);
    // Pins a node of `size` to an anchor of its parent, `margin` in from the
    // anchored edges (for centre anchors: shifted by margin). Wide and full
    // presets stretch and ignore the size along the stretched axis.
    void place(Anchor a, Vec2 size = {}, Vec2 margin = {});
    const std::array<float, 4>& anchors() const { return anchors_; }
    const std::array<float, 4>& offsets() const { return offsets_; }

    Vec2 min_size() const { return min_size_; }
    void set_min_size(Vec2 s) { min_size_ = s; }
    // What the content needs (text, children); containers and widgets
    // override it.
    virtual Vec2 content_min_size() const { return {}; }
    // The larger of min_size and content_min_size, per axis. Within one
    // layout pass it is worked out once per node.
    Vec2 combined_min_size() const;

    SizeFlags h_flags, v_flags;

    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    float rotation() const { return rotation_; }  // radians, clockwise
    void set_rotation(float r) { rotation_ = r; }
    Vec2 pivot() const { return pivot_; }  // in the node's own units
    void set_pivot(Vec2 p) { pivot_ = p; }
    void set_pivot_centre() { pivot_ = size_ / 2; }
    bool mirror() const { return mirror_; }
    void set_mirror(bool m) { mirror_ = m; }
    Color tint() const { return tint_; }
    void set_tint(Color c) { tint_ = c; }
    float opacity() const { return opacity_; }
    void set_opacity(float o) { opacity_ = o; }
    int z_index() const { return z_index_; }
    void set_z_index(int z);
    bool visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    bool is_visible_in_tree() const;
    PointerFilter pointer_filter = PointerFilter::ignore;
    // The pointer shows the pointing hand over it while it is enabled (cursor.h).
    bool hand_cursor = false;
    // What Enter or Space does to a node that is no button but acts on a
    // click (a card): set, the keyboard focus reaches it (focus.h).
    std::function<void()> key_press;
    // Children outside the node's rectangle are cut off (and get no pointer).
    bool clip_contents = false;
    // The node and its subtree are drawn once into a picture, cut to the
    // node's rectangle, and that picture is drawn until something in the
    // subtree changes (the still parts of a screen; a page being turned).
    // Tint and opacity then act on the picture as a whole.
    bool cache_as_image = false;
    // How many times the cached picture was drawn anew.
    uint64_t image_renders() const;

    Affine local_transform() const;
    // Layout units of the root to this node's units and back.
    Affine global_transform() const;
    Vec2 to_local(Vec2 global) const;
    Rect global_rect() const;  // bounding box in root units
    bool is_hovered() const;

    // ---- signals -------------------------------------------------------
    Signal<> mouse_entered;
    Signal<> mouse_exited;
    Signal<> resized;
    Signal<const PointerEvent&> pointer_input;
    // The node (or an ancestor) was added to a UI tree.
    Signal<> entered_tree;

    // ---- animation and deferred work (bound to this node's life) ----------
    // A new tween that stops when this node goes; it starts running at the
    // next frame. Outside a UI tree it never runs.
    std::shared_ptr<Tween> create_tween();
    // Runs fn after the given seconds / frames unless the node is gone.
    void after(double seconds, std::function<void()> fn);
    void after_frames(int frames, std::function<void()> fn);
    // Keeps a connection for as long as this node lives, so a subscription
    // to a global event ends with the widget that made it.
    void keep(Connection c) { kept_.push_back(std::move(c)); }

    // ---- for widgets ------------------------------------------------------
    // Draws the node in its own units. Whatever it draws is recorded and
    // compared with the last frame, so a change of anything it reads shows
    // without being announced (a picture whose pixels change in place must
    // bump its version with Image::touch()).
    virtual void draw(const Painter&) const {}
    virtual void process(double /*dt*/) {}
    // Places the children; the default applies each child's anchors.
    virtual void arrange();
    virtual void on_pointer(const PointerEvent&) {}
    virtual bool on_key(const KeyEvent&) { return false; }
    virtual void on_text(std::string_view) {}
    // Text an input method is composing (not yet committed; empty: none).
    virtual void on_compose(std::string_view) {}
    virtual bool focusable() const { return false; }
    virtual void on_focus(bool /*gained*/) {}
    virtual void on_hover(bool /*entered*/) {}
    // Text a control shows (label text, button label, input text) and a
    // picture button's hover caption: what UI scripts select by.
    virtual std::string display_text() const { return {}; }
    virtual std::string caption() const { return {}; }
    virtual bool is_disabled() const { return false; }

    // Children in drawing order (z index, then insertion).
    const std::vector<Node*>& draw_order() const;
    // Sets the rectangle a container or the layout pass decided.
    void fit(const Rect& r);

private:
    friend class Ui;
    std::string name_;
    Node* parent_ = nullptr;
    Ui* ui_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    mutable std::vector<Node*> draw_order_;
    mutable bool order_dirty_ = true;
    std::shared_ptr<Node*> life_;
    std::vector<Connection> kept_;
    bool queued_free_ = false;

    Vec2 position_, size_, min_size_;
    std::array<float, 4> anchors_{0, 0, 0, 0};
    std::array<float, 4> offsets_{0, 0, 0, 0};
    Vec2 scale_{1, 1};
    float rotation_ = 0;
    Vec2 pivot_;
    bool mirror_ = false;
    Color tint_{1, 1, 1, 1};
    float opacity_ = 1;
    int z_index_ = 0;
    bool visible_ = true;
    mutable std::unique_ptr<SubtreeCache> subtree_cache_;
    mutable Vec2 min_cache_;
    mutable uint64_t min_cache_pass_ = 0;

    void adopt(std::unique_ptr<Node> child);
    void set_ui(Ui* ui);
    void apply_anchors(Vec2 parent_size);
    void invalidate_order() const { order_dirty_ = true; }
};

}  // namespace velmora
