/*
 * Finds scene builders by path; a path with no scene yields an empty result, not an error.
 */
#include "game/scene_registry.h"

namespace velmora {

SceneBuilder SceneRegistry::load(std::string_view path) const {
    const auto it = scenes_.find(path);
    return it == scenes_.end() ? SceneBuilder{} : it->second;
}

std::string SceneRegistry::first_existing(std::initializer_list<std::string_view> paths) const {
    for (std::string_view p : paths) {
        if (exists(p)) return std::string(p);
    }
    return {};
}

SceneRegistry& scenes() {
    // Built on the first call, so static initialisers elsewhere can already register scenes.
    static SceneRegistry instance;
    return instance;
}

}  // namespace velmora
