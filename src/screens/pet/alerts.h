// The pet screen's short popups about health, house-training and the pet's
// life: the sick, vet, vaccination or check-up and puddle alerts, the praise
// when the puppy used the pad or went outside, the welcome back, the notice
// that the pet ran away and the restart confirmation. Each is built in the
// shared popup frame, none holds the pet's time, and each reports its button
// through the callback it is given.
#pragma once

#include <functional>
#include <string>

#include "asset_paths.h"

namespace velmora {

class Node;
class Random;
struct PetContext;

class PetAlerts {
public:
    static constexpr double OPEN_CLICK_DB = -6.0;
    static constexpr double BUTTON_CLICK_DB = -8.0;
    static constexpr double POOP_CHANCE = 0.66;
    static constexpr double PEE_WITH_POOP_CHANCE = 0.5;
    static constexpr const char* BARK = asset::audio::sfx::player::player_happy_bark_mp3;

    explicit PetAlerts(const PetContext& ctx);

    enum class Kind { sick, vet, vaccination, checkup, puddle };
    // Texts that name the pet take its name from the context, asked again
    // at every language change.
    Node* show_alert(Kind kind);

    // The praise after the puppy used the pad (with pictures) or went on a
    // walk (without); "Pet Me" runs `on_pet_me`.
    Node* show_toilet_success(bool pad, Random& random, std::function<void()> on_pet_me);
    Node* show_ran_away(const std::string& picture, std::function<void()> on_restart);
    Node* show_welcome_back(bool long_absence, const std::string& picture);
    Node* show_restart_confirm(std::function<void()> on_yes);

private:
    const PetContext& ctx_;
};

}  // namespace velmora
