#include "screens/pet_screen.h"

namespace velmora {

PetScreen::PetScreen() : Node("pet_screen") {}

}  // namespace velmora
