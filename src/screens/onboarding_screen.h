// OnboardingScreen: where a new player adopts a puppy, first the breed, then
// the name. Lives inside the game world, which replaces it by the pet screen
// when it raises `finished`.
#pragma once

#include <map>
#include <string>

#include "core/signal.h"
#include "engine/node.h"

namespace velmora {

class Button;
class Label;
class Panel;
class Picture;
class TextInput;
class VBox;

class OnboardingScreen : public Node {
public:
    enum class Step { BREED, NAME };

    // Builds itself from the global services (Loc, GameData, AudioManager).
    OnboardingScreen();
    std::string_view kind() const override { return "OnboardingScreen"; }

    // Raised once the pet has been created.
    Signal<> finished;

    // Only these breeds get a card; the notice stands in for the others.
    static constexpr const char* PLAYABLE_BREEDS[] = {"beagle"};

    Step _step = Step::BREED;
    std::string _sel_breed;
    std::string _sel_age = "puppy";
    std::string _name_text;

    void _on_next();
    void _on_back();
    void _select_breed(const std::string& breed_id);

private:
    void _rebuild();
    void _build_breed_list();
    void _build_name_step();
    void _update_cards();

    std::map<std::string, Panel*> _breed_cards;
    Label* title_ = nullptr;
    Node* body_ = nullptr;
    Button* back_ = nullptr;
    Button* next_ = nullptr;
};

}  // namespace velmora
