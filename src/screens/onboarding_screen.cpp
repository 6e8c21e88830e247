#include "screens/onboarding_screen.h"

namespace velmora {

OnboardingScreen::OnboardingScreen() : Node("onboarding_screen") {}

}  // namespace velmora
