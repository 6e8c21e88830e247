/*
 * Carries out the node tree: ownership, anchored geometry, coordinate mapping and deferred work,
 * plus the text form of key chords. A parent owns its children, and the Ui pointer is handed down
 * a subtree on adoption and cleared on detaching. Geometry is held twice: anchors and offsets are
 * the request, position and size the result. set_position and set_size write both, while arrange
 * goes through apply_anchors and fit to derive the result from the request. Removals, resizes,
 * tweens and timers go to the Ui; outside a tree they are settled at once or dropped.
 */
#include "engine/node.h"

#include "engine/offscreen.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>

#include "engine/tween.h"
#include "engine/ui.h"

namespace velmora {

namespace {
uint64_t g_layout_pass = 0;  // non-zero only while a layout pass runs
uint64_t g_pass_counter = 0;
}  // namespace

uint64_t layout_pass() { return g_layout_pass; }
// Each pass gets a fresh number, so a minimum size cached in an earlier pass cannot match a later
// one.
void begin_layout_pass() { g_layout_pass = ++g_pass_counter; }
void end_layout_pass() { g_layout_pass = 0; }

Node::Node(std::string name) : name_(std::move(name)), life_(std::make_shared<Node*>(this)) {}

uint64_t Node::image_renders() const { return subtree_cache_ ? subtree_cache_->renders : 0; }

// Clearing the shared pointer first makes every NodeRef read null before connections and children
// are torn down, even one that holds a lock on it.
Node::~Node() {
    *life_ = nullptr;
    kept_.clear();
    // Children go first, while their parent is still whole.
    children_.clear();
}

void Node::adopt(std::unique_ptr<Node> child) {
    if (!child) return;
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    invalidate_order();
    // Told it entered the tree once it is one of the children: what runs on
    // entering (a screen building itself, a layout pass) finds it there.
    raw->set_ui(ui_);
}

// Children get the pointer, and emit entered_tree, before this node emits its own. Only a change
// from no Ui to one emits; detaching is silent.
void Node::set_ui(Ui* ui) {
    const bool entering = !ui_ && ui;
    ui_ = ui;
    for (auto& c : children_) c->set_ui(ui);
    if (entering) entered_tree.emit();
}

std::unique_ptr<Node> Node::detach() {
    if (!parent_) return nullptr;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) return nullptr;
    // Ownership moves out before the erase, which would otherwise destroy this node. A caller that
    // drops the result destroys the subtree.
    std::unique_ptr<Node> self = std::move(*it);
    siblings.erase(it);
    parent_->invalidate_order();
    parent_ = nullptr;
    set_ui(nullptr);
    return self;
}

void Node::queue_free() {
    if (queued_free_) return;
    queued_free_ = true;
    if (ui_) {
        // The queue holds a weak reference, so a node destroyed earlier leaves an entry that reads
        // null.
        ui_->to_free_.push_back(ref());
    } else if (parent_) {
        detach();  // destroyed here: no frame will come to do it
    }
}

void Node::move_to_front() {
    if (!parent_) return;
    auto& siblings = parent_->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == this; });
    if (it == siblings.end()) return;
    // Moves this node to the end and keeps the others in order: A, B, C with A raised becomes B,
    // C, A. A higher z index still draws above it.
    std::rotate(it, it + 1, siblings.end());
    parent_->invalidate_order();
}

Node* Node::find(std::string_view name) {
    if (name_ == name) return this;
    for (auto& c : children_) {
        if (Node* f = c->find(name)) return f;
    }
    return nullptr;
}

void Node::set_z_index(int z) {
    z_index_ = z;
    if (parent_) parent_->invalidate_order();
}

const std::vector<Node*>& Node::draw_order() const {
    if (order_dirty_ || draw_order_.size() != children_.size()) {
        draw_order_.clear();
        for (const auto& c : children_) draw_order_.push_back(c.get());
        // The sort must be stable so that equal z indices keep insertion order: A, B, C with z 0,
        // 1, 0 draw as A, C, B.
        std::stable_sort(draw_order_.begin(), draw_order_.end(),
                         [](const Node* a, const Node* b) { return a->z_index_ < b->z_index_; });
        order_dirty_ = false;
    }
    return draw_order_;
}

void Node::set_position(Vec2 p) {
    const Vec2 ps = parent_ ? parent_->size_ : Vec2{};
    position_ = p;
    // Offsets are worked out again so that the next anchor pass lands on the same place. In a
    // parent 200 wide, with left and right anchors at 1, x 150 and width 40 give offsets -50 and
    // -10.
    offsets_[0] = p.x - anchors_[0] * ps.x;
    offsets_[1] = p.y - anchors_[1] * ps.y;
    offsets_[2] = p.x + size_.x - anchors_[2] * ps.x;
    offsets_[3] = p.y + size_.y - anchors_[3] * ps.y;
}

void Node::set_size(Vec2 s) {
    const Vec2 ps = parent_ ? parent_->size_ : Vec2{};
    const Vec2 old = size_;
    size_ = {std::max(s.x, 0.f), std::max(s.y, 0.f)};
    offsets_[2] = position_.x + size_.x - anchors_[2] * ps.x;
    offsets_[3] = position_.y + size_.y - anchors_[3] * ps.y;
    if (old != size_) {
        // Inside a tree the signal is left to the Ui; outside one it fires here, before set_size
        // returns.
        if (ui_) ui_->resized_.push_back(ref());
        else resized.emit();
    }
}

void Node::set_anchors(float l, float t, float r, float b) { anchors_ = {l, t, r, b}; }
void Node::set_offsets(float l, float t, float r, float b) { offsets_ = {l, t, r, b}; }

void Node::place(Anchor a, Vec2 s, Vec2 m) {
    struct Preset {
        float al, at, ar, ab;
    };
    // Anchor fractions for each preset.
    static constexpr Preset PRESETS[] = {
        {0, 0, 0, 0}, {0.5f, 0, 0.5f, 0}, {1, 0, 1, 0},
        {0, 0.5f, 0, 0.5f}, {0.5f, 0.5f, 0.5f, 0.5f}, {1, 0.5f, 1, 0.5f},
        {0, 1, 0, 1}, {0.5f, 1, 0.5f, 1}, {1, 1, 1, 1},
        {0, 0, 1, 0}, {0, 1, 1, 1}, {0, 0, 0, 1}, {1, 0, 1, 1}, {0, 0, 1, 1},
    };
    // The preset is picked by the enum's value, so the rows must keep the order of Anchor:
    // bottom_wide is 10 and takes {0, 1, 1, 1}.
    const Preset p = PRESETS[static_cast<int>(a)];
    anchors_ = {p.al, p.at, p.ar, p.ab};
    auto axis = [](float a0, float a1, float size, float margin, float& o0, float& o1) {
        if (a0 != a1) {  // stretched: margin in from both sides
            o0 = margin;
            o1 = -margin;
        } else if (a0 == 0) {
            o0 = margin;
            o1 = margin + size;
        } else if (a0 == 1) {
            // Size 256 with margin 16 gives offsets -272 and -16, both measured back from the far
            // edge.
            o0 = -margin - size;
            o1 = -margin;
        } else {
            o0 = -size / 2 + margin;
            o1 = size / 2 + margin;
        }
    };
    axis(p.al, p.ar, s.x, m.x, offsets_[0], offsets_[2]);
    axis(p.at, p.ab, s.y, m.y, offsets_[1], offsets_[3]);
    // Without a parent only the request is stored; position and size wait for a later anchor pass.
    if (parent_) apply_anchors(parent_->size_);
}

void Node::apply_anchors(Vec2 ps) {
    float l = ps.x * anchors_[0] + offsets_[0], r = ps.x * anchors_[2] + offsets_[2];
    float t = ps.y * anchors_[1] + offsets_[1], b = ps.y * anchors_[3] + offsets_[3];
    const Vec2 min = combined_min_size();
    // Growing past the offsets to the minimum size: away from the anchored
    // side (both ways when centred).
    auto grow = [](float& lo, float& hi, float need, float a0, float a1) {
        // For 80 units where 100 are needed, an anchor at 1 moves the low edge by -20, a centred
        // one moves each edge by 10, and the rest, stretched ones included, move the high edge by
        // 20.
        if (hi - lo >= need) return;
        const float extra = need - (hi - lo);
        if (a0 == a1 && a0 == 1) lo -= extra;
        else if (a0 == a1 && a0 == 0.5f) {
            lo -= extra / 2;
            hi += extra / 2;
        } else hi += extra;
    };
    grow(l, r, min.x, anchors_[0], anchors_[2]);
    grow(t, b, min.y, anchors_[1], anchors_[3]);
    fit({l, t, r - l, b - t});
}

// Leaves the offsets alone, so growth to a minimum size does not feed back into the request it
// came from.
void Node::fit(const Rect& r) {
    position_ = r.pos();
    const Vec2 old = size_;
    size_ = {std::max(r.w, 0.f), std::max(r.h, 0.f)};
    if (old != size_) {
        if (ui_) ui_->resized_.push_back(ref());
        else resized.emit();
    }
}

Vec2 Node::combined_min_size() const {
    // Containers ask their children several times in a pass, and nested
    // containers multiply that; a pass remembers each answer.
    const uint64_t pass = layout_pass();
    // The test for 0 matters: a node never cached also holds pass 0 and would return an unset size
    // outside a pass.
    if (pass != 0 && min_cache_pass_ == pass) return min_cache_;
    const Vec2 c = content_min_size();
    const Vec2 m{std::max(min_size_.x, c.x), std::max(min_size_.y, c.y)};
    if (pass != 0) {
        min_cache_ = m;
        min_cache_pass_ = pass;
    }
    return m;
}

void Node::arrange() {
    for (auto& c : children_) c->apply_anchors(size_);
}

bool Node::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_ || n->queued_free_) return false;
    }
    return true;
}

Affine Node::local_transform() const {
    // The rightmost factor acts first: the pivot goes to the origin, then scale, rotation, the
    // pivot's return and the position.
    Affine xf = Affine::translate(position_) * Affine::translate(pivot_) * Affine::rotate(rotation_) *
                Affine::scale(scale_) * Affine::translate(pivot_ * -1.f);
    // Mirroring comes before all of these and maps x to width - x, so the picture stays in its own
    // rectangle: at width 100, 10 becomes 90.
    if (mirror_) xf = xf * Affine{-1, 0, 0, 1, size_.x, 0};
    return xf;
}

Affine Node::global_transform() const {
    Affine xf = local_transform();
    for (const Node* p = parent_; p; p = p->parent_) xf = p->local_transform() * xf;
    return xf;
}

Vec2 Node::to_local(Vec2 global) const {
    auto inv = global_transform().inverse();
    // A transform with no inverse, such as a scale of 0, gives (0, 0).
    return inv ? inv->apply(global) : Vec2{};
}

Rect Node::global_rect() const {
    const Affine xf = global_transform();
    // All four corners are needed, since rotation or mirroring can make any of them the outermost.
    const Vec2 c[4] = {xf.apply({0, 0}), xf.apply({size_.x, 0}), xf.apply(size_), xf.apply({0, size_.y})};
    float l = c[0].x, t = c[0].y, r = l, b = t;
    for (const Vec2& p : c) {
        l = std::min(l, p.x); r = std::max(r, p.x);
        t = std::min(t, p.y); b = std::max(b, p.y);
    }
    return {l, t, r - l, b - t};
}

bool Node::is_hovered() const { return ui_ && ui_->hovered() == this; }

std::shared_ptr<Tween> Node::create_tween() {
    auto t = std::make_shared<Tween>(this);
    if (ui_) ui_->add_tween(t);
    else t->kill();
    return t;
}

void Node::after(double seconds, std::function<void()> fn) {
    // Outside a tree fn is dropped, not kept for when the node enters one.
    if (ui_) ui_->after(seconds, std::move(fn), this);
}

void Node::after_frames(int frames, std::function<void()> fn) {
    if (ui_) ui_->after_frames(frames, std::move(fn), this);
}

// ---- key chords ----------------------------------------------------------

std::string KeyEvent::chord() const {
    std::string s;
    if (ctrl) s += "ctrl+";
    if (shift) s += "shift+";
    if (alt) s += "alt+";
    std::string name = SDL_GetKeyName(key);
    for (char& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    if (name == "return") name = "return";
    s += name;
    return s;
}

KeyEvent KeyEvent::parse(std::string_view chord) {
    KeyEvent e;
    std::string rest(chord);
    for (char& ch : rest) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    for (;;) {
        // Prefixes are taken off in whatever order they come, so "Shift+Ctrl+D" equals
        // "ctrl+shift+d"; chord() writes them back as ctrl, shift, alt.
        if (rest.starts_with("ctrl+")) { e.ctrl = true; rest.erase(0, 5); }
        else if (rest.starts_with("shift+")) { e.shift = true; rest.erase(0, 6); }
        else if (rest.starts_with("alt+")) { e.alt = true; rest.erase(0, 4); }
        else break;
    }
    // SDL names these keys Return and Escape, so the short forms are translated before the lookup.
    if (rest == "enter") rest = "return";
    if (rest == "esc") rest = "escape";
    e.key = SDL_GetKeyFromName(rest.c_str());
    if (e.key == SDLK_UNKNOWN) e.key = 0;
    return e;
}

}  // namespace velmora
