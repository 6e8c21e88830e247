/*
 * Stacks full-size layers, ordered by band and then by how recently each was opened or raised. The
 * child nodes are the layers themselves; entries_ keeps their options and opening numbers beside
 * them through references that can expire. push() and raise() give out a new number and reorder()
 * turns it into a z index.
 */
#include "engine/layers.h"

#include <algorithm>

namespace velmora {
namespace {

// Room for this many openings within a band before the order numbers of two
// bands could meet (a layer opened again takes a new number).
constexpr int BAND_SPAN = 1'000'000;

}  // namespace

LayerStack::LayerStack() : Node("layers") {
    place(Anchor::full_rect);
    pointer_filter = PointerFilter::ignore;
}

Node* LayerStack::push(std::unique_ptr<Node> layer, const LayerOptions& options) {
    if (!layer) return nullptr;
    prune();
    Node* raw = add_child(std::move(layer));
    raw->place(Anchor::full_rect);
    if (options.stops_input) raw->pointer_filter = PointerFilter::stop;
    if (raw->name().empty()) raw->set_name(options.name);
    // The entry does not own the layer, which now belongs to the tree.
    entries_.push_back(Entry{raw->ref(), options, ++opened_});
    reorder();
    return raw;
}

void LayerStack::raise(Node* layer) {
    for (Entry& e : entries_) {
        // A new number lifts the layer above the others of its band, not into a higher band.
        if (e.node.get() == layer) e.opened = ++opened_;
    }
    reorder();
}

const LayerOptions* LayerStack::options_of(const Node* layer) const {
    for (const Entry& e : entries_) {
        // The null test keeps a null argument from matching an entry whose node is gone. The
        // pointer returned leads into entries_, so use it before the next push().
        if (layer && e.node.get() == layer) return &e.options;
    }
    return nullptr;
}

void LayerStack::set_holds_pet_time(Node* layer, bool holds) {
    for (Entry& e : entries_) {
        if (layer && e.node.get() == layer) e.options.holds_pet_time = holds;
    }
}

bool LayerStack::holds_pet_time() const {
    for (const Entry& e : entries_) {
        const Node* n = e.node.get();
        // A layer queued for removal stops counting at once, before it is destroyed.
        if (n && e.options.holds_pet_time && !n->is_queued_for_removal() && n->is_visible_in_tree()) return true;
    }
    return false;
}

std::vector<const Node*> LayerStack::shown() const {
    std::vector<const Node*> out;
    for (const Node* n : draw_order()) {
        // Children that were not added through push() have no options and are left out.
        if (options_of(n) && n->visible() && !n->is_queued_for_removal()) out.push_back(n);
    }
    return out;
}

Node* LayerStack::topmost_stopping_input() const {
    Node* top = nullptr;
    int top_z = 0;
    for (const Entry& e : entries_) {
        Node* n = e.node.get();
        if (!n || !e.options.stops_input || !n->visible() || n->is_queued_for_removal()) continue;
        if (!top || n->z_index() >= top_z) {
            top = n;
            top_z = n->z_index();
        }
    }
    return top;
}

void LayerStack::reorder() {
    for (const Entry& e : entries_) {
        if (Node* n = e.node.get()) {
            // Band 2 with opening 7 gives 2000007, below band 3 with opening 1 at 3000001.
            n->set_z_index(static_cast<int>(e.options.band) * BAND_SPAN + static_cast<int>(e.opened % BAND_SPAN));
        }
    }
}

// Runs at each push(); until then entries of destroyed layers remain, so loops over entries_ must
// expect a null node.
void LayerStack::prune() {
    std::erase_if(entries_, [](const Entry& e) { return e.node.expired(); });
}

}  // namespace velmora
