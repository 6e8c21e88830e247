// The widget gallery (velmora --gallery, or `gallery` in a UI script): every
// kit widget and style, the palette, text in both languages, a running tween
// and a particle burst, on one screen for review.
#pragma once

#include <memory>

#include "engine/node.h"

namespace velmora {

// Builds the gallery as a full-screen node (named "gallery"); without
// `motion` the tween and the particles stay still.
std::unique_ptr<Node> build_gallery(bool motion = true);

}  // namespace velmora
