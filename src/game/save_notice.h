// A short notice at the top of the window while the game cannot save (a
// full or read-only disk, no write permission, a save the game would not
// load again): the player knows that what they do now is not kept. It
// appears when saving begins to fail and goes when a save succeeds again; it
// takes no input, so the game goes on under it.
#pragma once

#include <string>
#include <string_view>

#include "core/signal.h"
#include "engine/node.h"

namespace velmora {

class GameData;
class LayerStack;

class SaveNotice : public Node {
public:
    explicit SaveNotice(std::string_view lang);
    std::string_view kind() const override { return "SaveNotice"; }

    // The notice's text in a language ("ru" or "en").
    static std::string text_for(std::string_view lang);
};

// Shows the notice while `game` cannot save. One per program start.
class SaveNoticeKeeper {
public:
    explicit SaveNoticeKeeper(LayerStack& layers) : layers_(layers) {}
    // Follows `game` (null: none), showing the notice if saving fails already.
    void follow(GameData* game);

private:
    void show(bool failing);
    LayerStack& layers_;
    GameData* game_ = nullptr;
    NodeRef<Node> notice_;
    Connection connection_;
};

}  // namespace velmora
