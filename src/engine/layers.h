// The layer stack: every full-screen layer above the current screen (popups,
// the walk, the bath, the night, the book, training, the loading overlay, the
// update popup, the debug panel) in one ordered place. Each layer says
// whether it stops the pointer from reaching what lies below and whether it
// holds the pet's time; the stack answers "is the pet's time held?".
//
//   auto* walk = ui.layers().push(std::move(walk_node), LayerOptions{"walk", LayerBand::scene, true, true});
//   if (ui.layers().holds_pet_time()) return;      // the simulation waits
//   walk->queue_free();                           // the layer goes with its node
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/node.h"

namespace velmora {

// Bands keep kinds of layer in order whatever order they open in: a scene
// (walk, book) under the loading overlay, that under the update popup, and
// the debug panel above everything. Within a band the newest is on top.
enum class LayerBand { scene = 0, loading = 1, notice = 2, debug = 3 };

struct LayerOptions {
    std::string name;
    LayerBand band = LayerBand::scene;
    bool stops_input = true;      // nothing below gets the pointer
    bool holds_pet_time = false;  // the simulation does not tick while it shows
};

class LayerStack : public Node {
public:
    LayerStack();
    std::string_view kind() const override { return "LayerStack"; }

    // Adds `layer` filling the screen, on top of its band. A layer that
    // stops input takes the pointer wherever its own children do not.
    Node* push(std::unique_ptr<Node> layer, const LayerOptions& options);
    template <class T>
    T* push_as(std::unique_ptr<T> layer, const LayerOptions& options) {
        return static_cast<T*>(push(std::unique_ptr<Node>(std::move(layer)), options));
    }
    // Brings a layer to the top of its band (it is opened again).
    void raise(Node* layer);
    // The options a layer was pushed with (null: not a layer of this stack).
    const LayerOptions* options_of(const Node* layer) const;
    void set_holds_pet_time(Node* layer, bool holds);

    // Whether a shown layer holds the pet's time.
    bool holds_pet_time() const;
    // The shown layers, bottom to top.
    std::vector<const Node*> shown() const;
    // The topmost shown layer that stops input (null: none); keys go there.
    Node* topmost_stopping_input() const;

private:
    struct Entry {
        NodeRef<Node> node;
        LayerOptions options;
        uint64_t opened = 0;
    };
    std::vector<Entry> entries_;
    uint64_t opened_ = 0;
    void reorder();
    void prune();
};

}  // namespace velmora
