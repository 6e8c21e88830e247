// The layer stack: bands keep their order whatever order layers open in,
// a layer that stops input hides what lies below from the pointer, and
// "is the pet's time held?" follows the layers that are shown.
#include <gtest/gtest.h>

#include "engine/color_rect.h"
#include "engine/layers.h"
#include "engine/ui.h"

namespace velmora {
namespace {

struct Stack : ::testing::Test {
    Ui ui;
    Node* screen = nullptr;
    void SetUp() override {
        ui.set_viewport({1280, 720});
        screen = ui.root().add<ColorRect>(Color::white(), "screen");
        screen->place(Anchor::full_rect);
        screen->pointer_filter = PointerFilter::stop;
    }
    Node* open(const char* name, LayerBand band, bool stops, bool holds) {
        return ui.layers().push(std::make_unique<Node>(name), LayerOptions{name, band, stops, holds});
    }
    void frame() {
        ui.update(1.0 / 60);
        ui.layout();
    }
    std::vector<std::string> order() {
        std::vector<std::string> names;
        for (const Node* n : ui.layers().shown()) names.push_back(n->name());
        return names;
    }
};

TEST_F(Stack, BandsKeepTheirOrderAndTheNewestIsOnTopWithinOne) {
    Node* debug = open("debug", LayerBand::debug, false, false);
    open("popup", LayerBand::notice, true, false);
    Node* loading = open("loading", LayerBand::loading, true, false);
    open("walk", LayerBand::scene, true, true);
    open("book", LayerBand::scene, true, true);
    frame();
    EXPECT_EQ(order(), (std::vector<std::string>{"walk", "book", "loading", "popup", "debug"}));
    // Raised again (a second screen change), the overlay stays in its band.
    ui.layers().raise(loading);
    open("night", LayerBand::scene, true, false);
    frame();
    EXPECT_EQ(order(), (std::vector<std::string>{"walk", "book", "night", "loading", "popup", "debug"}));
    EXPECT_EQ(ui.root().draw_order().back(), &ui.layers());
    debug->hide();
    EXPECT_EQ(order().back(), "popup");
}

TEST_F(Stack, OnlyALayerThatStopsInputHidesTheScreenFromThePointer) {
    Node* debug = open("debug", LayerBand::debug, false, false);
    auto* button = debug->add<ColorRect>(Color::black(), "debug_button");
    button->place(Anchor::top_left, {100, 40});
    button->pointer_filter = PointerFilter::stop;
    frame();
    EXPECT_EQ(ui.hit_test({640, 360}), screen);  // the debug layer lets it through
    EXPECT_EQ(ui.hit_test({20, 20}), button);
    Node* popup = open("popup", LayerBand::notice, true, false);
    frame();
    EXPECT_EQ(ui.hit_test({640, 360}), popup);
    EXPECT_EQ(ui.hit_test({20, 20}), button);  // still above the popup
    popup->queue_free();
    frame();
    EXPECT_EQ(ui.hit_test({640, 360}), screen);
}

TEST_F(Stack, ThePetsTimeIsHeldWhileAHoldingLayerShows) {
    EXPECT_FALSE(ui.layers().holds_pet_time());
    Node* walk = open("walk", LayerBand::scene, true, true);
    Node* popup = open("popup", LayerBand::notice, true, false);
    EXPECT_TRUE(ui.layers().holds_pet_time());
    walk->hide();
    EXPECT_FALSE(ui.layers().holds_pet_time());
    walk->show();
    ui.layers().set_holds_pet_time(walk, false);
    EXPECT_FALSE(ui.layers().holds_pet_time());
    ui.layers().set_holds_pet_time(walk, true);
    walk->queue_free();  // it stops holding at once, before it is gone
    EXPECT_FALSE(ui.layers().holds_pet_time());
    frame();
    EXPECT_EQ(ui.layers().options_of(popup)->band, LayerBand::notice);
    EXPECT_EQ(order(), (std::vector<std::string>{"popup"}));
}

}  // namespace
}  // namespace velmora
