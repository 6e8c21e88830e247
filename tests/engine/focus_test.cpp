// Keyboard focus: Tab order over what a click could reach, Enter and Space
// pressing the focused control, arrows moving by place, the topmost layer
// that stops input keeping the focus inside it and handing it back when it
// goes, and the ring drawn only once the keyboard is used.
#include <gtest/gtest.h>

#include <SDL.h>

#include <map>

#include "engine/button.h"
#include "engine/color_rect.h"
#include "engine/containers.h"
#include "engine/focus.h"
#include "engine/label.h"
#include "engine/text_input.h"
#include "engine/ui.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

KeyEvent key(const char* chord) { return KeyEvent::parse(chord); }

std::string focused_name(Ui& ui) {
    Node* n = ui.focus_nav().current();
    return n && ui.focus_nav().shown() ? n->name() : "-";
}

// A row of controls of every kind, left to right, and what Tab skips.
struct Row {
    Ui ui;
    Button* a;
    Button* disabled;
    Button* hidden;
    TextInput* field;
    Panel* card;
    int a_presses = 0, card_presses = 0;
    std::vector<std::string> unhandled;
    Row() {
        a = add<Button>("a", 0);
        disabled = add<Button>("disabled", 1);
        disabled->set_disabled(true);
        hidden = add<Button>("hidden", 2);
        hidden->hide();
        field = add<TextInput>("field", 3);
        auto* label = add<Label>("label", 4);  // no control: never focused
        label->pointer_filter = PointerFilter::stop;
        card = add<Panel>("card", 5);
        card->key_press = [this] { ++card_presses; };
        a->pressed.connect_forever([this] { ++a_presses; });
        ui.key_pressed.connect_forever([this](const KeyEvent& k) { unhandled.push_back(k.chord()); });
        ui.layout();
    }
    template <class T>
    T* add(const char* name, int column) {
        auto* n = ui.root().add<T>();
        n->set_name(name);
        n->place(Anchor::top_left, {80, 40}, {20.f + 100.f * column, 20});
        return n;
    }
    void frame() {
        ui.update(1.0 / 60);
        ui.layout();
    }
};

TEST(FocusNav, TabStepsThroughTheReachableControlsInOrderAndWraps) {
    Row r;
    EXPECT_EQ(focused_name(r.ui), "-");
    // The first Tab shows where the focus is, on the first control.
    std::vector<std::string> seen;
    for (int i = 0; i < 5; ++i) {
        r.ui.key(key("tab"));
        seen.push_back(focused_name(r.ui));
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "field", "card", "a", "field"}));
    r.ui.key(key("shift+tab"));
    EXPECT_EQ(focused_name(r.ui), "a");
    r.ui.key(key("shift+tab"));
    EXPECT_EQ(focused_name(r.ui), "card");
    EXPECT_TRUE(r.unhandled.empty());
    // A control enabled or shown later joins in its place.
    r.disabled->set_disabled(false);
    r.hidden->show();
    r.frame();
    std::vector<Node*> order = r.ui.focus_nav().controls();
    ASSERT_EQ(order.size(), 5u);
    EXPECT_EQ(order[1], r.disabled);
    EXPECT_EQ(order[2], r.hidden);
}

TEST(FocusNav, EnterAndSpacePressTheFocusedControlOnlyAfterTheKeyboardWasUsed) {
    Row r;
    // Before any navigation key, Enter and Space are the screen's.
    r.ui.key(key("return"));
    r.ui.key(key("space"));
    EXPECT_EQ(r.a_presses, 0);
    EXPECT_EQ(r.unhandled, (std::vector<std::string>{"return", "space"}));
    r.ui.key(key("tab"));
    r.ui.key(key("return"));
    EXPECT_EQ(r.a_presses, 1);
    r.ui.key(key("space"));
    EXPECT_EQ(r.a_presses, 2);
    // A held key repeating does not press again and again.
    KeyEvent held = key("return");
    held.repeat = true;
    r.ui.key(held);
    EXPECT_EQ(r.a_presses, 2);
    // A disabled control is left: the next Tab goes past it.
    r.a->set_disabled(true);
    r.ui.key(key("return"));
    EXPECT_EQ(r.a_presses, 2);
    EXPECT_EQ(focused_name(r.ui), "field");
    r.a->set_disabled(false);
    // The card acts through its key action.
    r.ui.focus_nav().focus(r.card);
    r.ui.key(key("space"));
    EXPECT_EQ(r.card_presses, 1);
}

TEST(FocusNav, ATextFieldTypesWhileFocusedAndKeepsItsOwnKeys) {
    Row r;
    r.ui.key(key("tab"));
    EXPECT_EQ(r.ui.focused(), nullptr);  // a button's focus is the keyboard's alone
    r.ui.key(key("tab"));
    EXPECT_EQ(focused_name(r.ui), "field");
    EXPECT_EQ(r.ui.focused(), r.field);
    r.ui.text("ab");
    r.ui.key(key("space"));  // a space typed, not a press
    r.ui.text(" ");
    r.ui.key(key("left"));   // the caret's, not a move
    EXPECT_EQ(focused_name(r.ui), "field");
    EXPECT_EQ(r.field->text(), "ab ");
    EXPECT_EQ(r.card_presses, 0);
    r.ui.key(key("tab"));
    EXPECT_EQ(focused_name(r.ui), "card");
    EXPECT_EQ(r.ui.focused(), nullptr);  // typing no longer goes into the field
    r.ui.text("c");
    EXPECT_EQ(r.field->text(), "ab ");
}

TEST(FocusNav, AnOpenPopupHoldsTheFocusAndHandsItBackWhenItCloses) {
    Row r;
    r.ui.key(key("tab"));
    r.ui.key(key("tab"));
    r.ui.key(key("tab"));
    ASSERT_EQ(focused_name(r.ui), "card");
    auto layer = std::make_unique<Node>("popup");
    auto* box = layer->add<VBox>(8);
    box->place(Anchor::centre, {200, 120});
    auto* ok = box->add<Button>("OK", "ok");
    auto* cancel = box->add<Button>("Cancel", "cancel");
    Node* popup = r.ui.layers().push(std::move(layer), LayerOptions{"popup", LayerBand::scene, true, false});
    r.frame();
    r.frame();
    EXPECT_EQ(focused_name(r.ui), "ok");
    EXPECT_EQ(r.ui.focus_nav().controls(), (std::vector<Node*>{ok, cancel}));
    for (const char* k : {"tab", "tab", "down", "up", "shift+tab"}) {
        r.ui.key(key(k));
        EXPECT_TRUE(focused_name(r.ui) == "ok" || focused_name(r.ui) == "cancel") << k;
    }
    popup->queue_free();
    r.frame();
    r.frame();
    EXPECT_EQ(focused_name(r.ui), "card");
}

TEST(FocusNav, ANodeThatStopsThePointerCoversWhatLiesBelowIt) {
    Row r;
    // A popup's dimmer that is no layer of the stack still covers the row.
    auto* dim = r.ui.root().add<ColorRect>(Color{0, 0, 0, 0.5f}, "dim");
    dim->place(Anchor::full_rect);
    dim->pointer_filter = PointerFilter::stop;
    auto* close = dim->add<Button>("X", "close");
    close->place(Anchor::top_left, {40, 40}, {600, 300});
    r.frame();
    EXPECT_EQ(r.ui.focus_nav().controls(), std::vector<Node*>{close});
    // Covered, a control below cannot be pressed from the keyboard either:
    // the focus goes where it can be.
    r.ui.focus_nav().focus(r.a);
    r.ui.key(key("return"));
    EXPECT_EQ(r.a_presses, 0);
    EXPECT_EQ(focused_name(r.ui), "close");
}

TEST(FocusNav, ArrowsMoveToTheNearestControlThatWay) {
    Ui ui;
    // a b
    // c d      e far down to the right, beyond what "down" from b reaches
    std::map<std::string, Button*> at;
    const std::pair<const char*, Vec2> places[] = {
        {"a", {0, 0}}, {"b", {200, 0}}, {"c", {0, 100}}, {"d", {200, 100}}, {"e", {900, 160}}};
    for (const auto& [name, pos] : places) {
        auto* b = ui.root().add<Button>(name, name);
        b->place(Anchor::top_left, {80, 40}, pos + Vec2{20, 20});
        at[name] = b;
    }
    ui.layout();
    ui.focus_nav().focus(at["a"]);
    struct Step {
        const char* key;
        const char* lands;
    };
    const Step steps[] = {
        {"right", "b"}, {"down", "d"}, {"left", "c"}, {"up", "a"},
        {"up", "a"},     // nothing above: stays
        {"left", "a"},   // nothing to the left
        {"down", "c"}, {"right", "d"}, {"right", "e"}, {"left", "d"},
        {"down", "d"},  // e lies lower, but far more to the right than down
    };
    for (const Step& s : steps) {
        ui.key(key(s.key));
        EXPECT_EQ(focused_name(ui), s.lands) << s.key;
    }
    ui.focus_nav().focus(at["b"]);
    ui.key(key("down"));
    EXPECT_EQ(focused_name(ui), "d");  // not e, which lies mostly to the right
}

TEST(FocusNav, ThePointerHidesTheRingAndTheNextKeyShowsItWhereItWas) {
    Row r;
    r.ui.key(key("tab"));
    r.ui.key(key("tab"));
    r.ui.key(key("tab"));
    ASSERT_EQ(focused_name(r.ui), "card");
    r.ui.pointer_down({700, 600});
    r.ui.pointer_up({700, 600});
    EXPECT_FALSE(r.ui.focus_nav().shown());
    r.ui.key(key("return"));
    EXPECT_EQ(r.card_presses, 0);  // no ring, no press
    r.ui.key(key("tab"));
    EXPECT_EQ(focused_name(r.ui), "card");  // shown again, not moved yet
    r.ui.key(key("tab"));
    EXPECT_EQ(focused_name(r.ui), "a");
}

TEST(FocusNav, TheFocusedControlIsToldAsIfThePointerCameOntoIt) {
    Row r;
    auto* b = r.add<Button>("b", 6);
    r.ui.layout();
    std::vector<std::string> log;
    for (Button* btn : {r.a, b}) {
        std::string n = btn->name();
        btn->mouse_entered.connect_forever([&log, n] { log.push_back("enter " + n); });
        btn->mouse_exited.connect_forever([&log, n] { log.push_back("exit " + n); });
    }
    r.ui.key(key("tab"));
    r.ui.focus_nav().focus(b);
    r.ui.pointer_down({5, 700});
    EXPECT_EQ(log, (std::vector<std::string>{"enter a", "exit a", "enter b", "exit b"}));
}

TEST(FocusNav, TheRingIsDrawnRoundTheControlOnlyOnceTheKeyboardIsUsed) {
    Ui ui;
    auto* bg = ui.root().add<ColorRect>(Color::hex(0x7FC6A4), "bg");
    bg->place(Anchor::full_rect);
    auto* b = ui.root().add<Button>("OK", "ok");
    b->place(Anchor::top_left, {100, 50}, {100, 100});
    ui.set_viewport({400, 300});
    ui.layout();
    auto draw = [&] {
        test::Canvas2D c(400, 300);
        ui.update(1.0 / 60);
        ui.layout();
        c.renderer->begin_frame(1, Color::black());
        ui.draw(*c.renderer, Affine{});
        return c.at(150, 94);  // a few units above the button's top edge
    };
    const Color teal = Color::hex(0x7FC6A4);
    test::expect_color(draw(), teal);
    ui.key(key("tab"));
    const Color ringed = draw();
    EXPECT_GT(std::abs(ringed.r - teal.r) + std::abs(ringed.g - teal.g) + std::abs(ringed.b - teal.b), 0.3f);
    ui.pointer_down({390, 290});
    test::expect_color(draw(), teal);
}

}  // namespace
}  // namespace velmora
