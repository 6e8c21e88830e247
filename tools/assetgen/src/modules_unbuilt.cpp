// Empty registrations of the picture modules not drawn yet.
#include "registry.h"
namespace velmora::art {
void register_scenes(Registry&) {}
void register_book(Registry&) {}
void register_intro(Registry&) {}
void register_theme(Registry&) {}
}
