// The screens the loading overlay switches between, keyed by their scene
// paths ("scenes/main", "scenes/intro_video", "scenes/game_world"). A scene
// is a builder: the overlay keeps the builder it preloaded and calls it to
// make the screen when the change reaches it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/node.h"

namespace velmora {

using SceneBuilder = std::function<std::unique_ptr<Node>()>;

class SceneRegistry {
public:
    static constexpr const char* MAIN_MENU = "scenes/main";
    static constexpr const char* INTRO_VIDEO = "scenes/intro_video";
    static constexpr const char* GAME_WORLD = "scenes/game_world";

    void add(std::string path, SceneBuilder builder) { scenes_[std::move(path)] = std::move(builder); }
    bool exists(std::string_view path) const { return scenes_.contains(path); }
    // The builder of a scene; empty when no scene has that path.
    SceneBuilder load(std::string_view path) const;
    // The first path of the list that names a scene; empty when none does.
    std::string first_existing(std::initializer_list<std::string_view> paths) const;

private:
    std::map<std::string, SceneBuilder, std::less<>> scenes_;
};

// The registry of the running game (the start-up screens register
// themselves when the program starts).
SceneRegistry& scenes();

}  // namespace velmora
