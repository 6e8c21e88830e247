// Screen tests of the pet screen's overlays and milestone popups on their
// own: the screen fixture plus an overlay context whose popup frame lays
// each popup on the UI root, and a record of the sounds asked for.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base_button.h"
#include "engine/containers.h"
#include "core/signal.h"
#include "screen_fixture.h"
#include "screens/pet/overlays/overlay_context.h"

namespace velmora {

class OverlayFixture : public ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        game_->create_pet("beagle", "Rex");
        loc_->set_lang("en");
        // The parts read the pet from one snapshot, refilled as the pet
        // screen's frame refills it: on every change and at every frame.
        on_change_ = game_->bars_changed.connect([this] { snap(); });
        snap();
    }
    void snap() { take_snapshot(*game_, *loc_, *snapshot_); }
    void frame() {
        snap();
        ScreenFixture::frame();
    }

    OverlayContext context() {
        snap();
        OverlayContext ctx{{*loc_}, snapshot_, PetActions{game_.get()}, ui_random_};
        ctx.open_popup = [this](Vec2 min_size, std::string name, bool) {
            auto* layer = ui_.root().add<Node>(std::move(name));
            layer->place(Anchor::full_rect);
            layer->pointer_filter = PointerFilter::stop;
            auto* centre = layer->add<Centre>();
            centre->place(Anchor::full_rect);
            auto* panel = centre->add<Panel>("DialogPanel");
            panel->set_min_size(min_size);
            auto* margins = panel->add<Margins>(28, 24, 28, 24);
            auto* column = margins->add<VBox>(16);
            return OverlayPopup{layer, panel, column};
        };
        ctx.play_sfx = [this](std::string_view path, double db) { sounds_.emplace_back(std::string(path), db); };
        return ctx;
    }

    // Presses a button found by name (the first in the tree when several match).
    void press(const std::string& name) {
        auto* b = node<BaseButton>(name);
        ASSERT_NE(b, nullptr) << name;
        b->press();
        frame();
    }
    int count_named(const std::string& name) {
        int n = 0;
        count_in(ui_.root(), name, n);
        return n;
    }
    static void count_in(Node& at, const std::string& name, int& n) {
        if (at.name() == name && !at.is_queued_for_removal()) ++n;
        for (const auto& c : at.children()) count_in(*c, name, n);
    }
    int count_prefix(Node& at, const std::string& prefix) {
        int n = at.name().rfind(prefix, 0) == 0 && !at.is_queued_for_removal() ? 1 : 0;
        for (const auto& c : at.children()) n += count_prefix(*c, prefix);
        return n;
    }

    Random ui_random_{3};
    std::shared_ptr<PetSnapshot> snapshot_ = std::make_shared<PetSnapshot>();
    Connection on_change_;
    std::vector<std::pair<std::string, double>> sounds_;
};

}  // namespace velmora
