// Empty registrations of the picture modules not drawn yet.
#include "registry.h"
namespace velmora::art {
void register_intro(Registry&) {}
void register_theme(Registry&) {}
}
