// The UI tree and its frame work: the root node sized to the design
// viewport, the per-frame update (timers, tweens, node processing, deferred
// removal), the layout pass, drawing back to front, and pointer, key and text
// input routed by draw order and pointer filters.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/signal.h"
#include "engine/focus.h"
#include "engine/layers.h"
#include "engine/node.h"
#include "engine/tween.h"

namespace velmora {

class Ui {
public:
    Ui();
    ~Ui();
    Ui(const Ui&) = delete;
    Ui& operator=(const Ui&) = delete;

    Node& root() { return *root_; }
    // The full-screen layers above the screens (see layers.h).
    LayerStack& layers();
    // The root's size in layout units (1280 × 720 or wider on one side).
    void set_viewport(Vec2 size);
    Vec2 viewport() const { return root_->size(); }

    // One frame's work before drawing: timers, tweens, process(dt) of every
    // node, then the nodes queued for removal go.
    void update(double dt);
    // Sizes and places every visible node; emits `resized` afterwards.
    void layout();
    // Draws the tree; root_xf takes root units to output pixels.
    void draw(Renderer& r, const Affine& root_xf);
    // Draws a subtree (the node in its own units, cut to its rectangle) into
    // a new picture at `scale` pixels per unit; null for an empty node.
    std::shared_ptr<Image> render_to_image(const Node& n, float scale);
    // The frame's draw calls as commands, drawing nothing (on an output of
    // w × h pixels): equal lists draw equal pictures.
    std::vector<DrawCommand> record(Renderer& r, const Affine& root_xf, int w, int h);
    uint64_t frame_count() const { return frames_; }

    // ---- input in root units ---------------------------------------------
    void pointer_move(Vec2 p);
    void pointer_down(Vec2 p, int button = 1);
    void pointer_up(Vec2 p, int button = 1);
    void pointer_wheel(Vec2 p, float dy);
    // The pointer left the window: hover ends.
    void pointer_leave();
    // Keys and typed text go to the topmost layer that stops input: to the
    // focused node when it lies inside that layer (or no such layer shows),
    // else to the layer itself (a popup over a text field leaves the field
    // as it is); then to keyboard navigation (Tab, arrows, Enter, Space);
    // keys nobody took go to key_pressed.
    void key(const KeyEvent& e);
    void text(std::string_view utf8);
    // What an input method composes, shown by the focused node until the
    // committed text arrives through text().
    void compose(std::string_view utf8);
    Signal<const KeyEvent&> key_pressed;
    // The layer keys go to: the topmost shown layer that stops input, or
    // null when none shows (the screens take them).
    Node* key_layer() const;
    // Whether `n` may take keys now (it lies in key_layer(), or none shows).
    bool takes_keys(const Node* n) const;

    // The topmost node under p that takes the pointer (null: none).
    Node* hit_test(Vec2 p);
    Node* hovered() const { return hovered_.get(); }
    Node* focused() const { return focused_.get(); }
    void set_focus(Node* n);
    // Keyboard navigation between the controls, with its focus ring.
    FocusNav& focus_nav();

    // ---- deferred work -------------------------------------------------
    void add_tween(std::shared_ptr<Tween> t);
    std::size_t tween_count() const { return tweens_.size() + new_tweens_.size(); }
    using TimerId = uint64_t;
    // Runs fn after `seconds` of updates; when `bound` is given, only if that
    // node still exists then.
    TimerId after(double seconds, std::function<void()> fn, Node* bound = nullptr);
    // Runs fn after `frames` calls of update().
    TimerId after_frames(int frames, std::function<void()> fn, Node* bound = nullptr);
    void cancel(TimerId id);

private:
    friend class Node;
    struct Timer {
        TimerId id;
        double seconds_left;
        int frames_left;  // -1: timed by seconds
        std::function<void()> fn;
        NodeRef<Node> bound;
        bool has_bound;
    };
    std::unique_ptr<Node> root_;
    NodeRef<LayerStack> layers_;
    std::unique_ptr<FocusNav> nav_;
    std::vector<std::shared_ptr<Tween>> tweens_, new_tweens_;
    std::vector<Timer> timers_;
    std::vector<NodeRef<Node>> to_free_;
    std::vector<NodeRef<Node>> resized_;
    NodeRef<Node> hovered_, focused_, pressed_;
    Vec2 last_pointer_{-1e6f, -1e6f};
    TimerId next_timer_ = 1;
    uint64_t frames_ = 0;

    void set_hovered(Node* n);
    void process_tree(Node& n, double dt);
    void layout_node(Node& n);
    void draw_node(Renderer& r, const Node& n, const Affine& parent_xf, Color parent_mod);
    void draw_content(Renderer& r, const Node& n, const Affine& xf, Color mod);
    void draw_cached(Renderer& r, const Node& n, const Affine& xf, Color mod);
    Node* hit_node(Node& n, const Affine& parent_xf, Vec2 p);
    void deliver(Node* target, PointerEvent e);
    void free_queued();
};

}  // namespace velmora
