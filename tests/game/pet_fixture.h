// The pet screen inside the game world on a fresh set of services: the
// world ticks the simulation around the screen's frame steps, as in play.
#pragma once

#include "engine/base_button.h"
#include "engine/picture_button.h"
#include "game/game_world.h"
#include "screen_fixture.h"
#include "screens/pet/care_toolbar.h"
#include "screens/avatar/pet_avatar.h"
#include "screens/pet/pet_screen.h"
#include "screens/pet/thought_bubble.h"

namespace velmora {

class PetFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        game_->create_pet("beagle", "Рекс");
        // A new pet's skip gift would open over everything; tests that want
        // it set the flag again.
        game_->set_field("skip_welcome_bonus_pending", false);
    }
    // Builds the world (and with it the pet screen) and runs one frame.
    void build() {
        world_ = ui_.root().add<GameWorld>();
        screen_ = world_->pet_screen();
        ASSERT_NE(screen_, nullptr);
        frame();
    }
    // Frames of 1/60 s with the clock moving along.
    void frames(int n) {
        for (int i = 0; i < n; ++i) {
            clock_.advance(1.0 / 60);
            frame();
        }
    }
    void press(CareId id) { screen_->_press(id); }
    bool enabled(CareId id) {
        const Node* h = screen_->toolbar().holder(id);
        return h->is_visible_in_tree() && !screen_->toolbar().button(id)->is_disabled();
    }
    // The topmost open popup layer's name ("" when none).
    std::string top_popup() {
        std::string top;
        for (Node* n : screen_->draw_order()) {
            if (n->name().rfind("popup_", 0) == 0 && !n->is_queued_for_removal()) top = n->name();
        }
        return top;
    }
    std::vector<std::string> popups() {
        std::vector<std::string> out;
        for (Node* n : screen_->draw_order()) {
            if (n->name().rfind("popup_", 0) == 0 && !n->is_queued_for_removal()) out.push_back(n->name());
        }
        return out;
    }
    void click(const std::string& name) {
        auto* b = dynamic_cast<BaseButton*>(node(name));
        ASSERT_NE(b, nullptr) << name;
        b->press();
        frame();
    }

    GameWorld* world_ = nullptr;
    PetScreen* screen_ = nullptr;
};

}  // namespace velmora
