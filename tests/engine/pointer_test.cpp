// Pointer and key routing: pointer filters, draw order, hover enter and
// exit, buttons (press inside, release outside, disabled), transforms in
// hit tests, focus and unhandled keys.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/ui.h"
#include "engine/base_button.h"
#include "engine/button.h"
#include "engine/text_input.h"

namespace velmora {
namespace {

struct Recorder : Node {
    explicit Recorder(std::string n, PointerFilter f) : Node(std::move(n)) { pointer_filter = f; }
    std::vector<std::string>* log = nullptr;
    void on_pointer(const PointerEvent& e) override {
        if (log && e.type == PointerEvent::Type::down) log->push_back(name());
    }
};

TEST(Pointer, FiltersDecideWhoSeesAPress) {
    struct Case {
        PointerFilter child;
        std::vector<std::string> expected;  // who sees a press on the child
    };
    const Case cases[] = {
        {PointerFilter::stop, {"child"}},
        {PointerFilter::pass, {"child", "parent"}},
        {PointerFilter::ignore, {"parent"}},  // falls through to the node below
    };
    for (const Case& c : cases) {
        Ui ui;
        std::vector<std::string> log;
        auto* parent = ui.root().add<Recorder>("parent", PointerFilter::stop);
        parent->place(Anchor::top_left, {100, 100});
        parent->log = &log;
        auto* child = parent->add<Recorder>("child", c.child);
        child->place(Anchor::top_left, {50, 50});
        child->log = &log;
        ui.layout();
        ui.pointer_down({10, 10});
        EXPECT_EQ(log, c.expected);
    }
}

TEST(Pointer, TheTopmostNodeInDrawOrderWins) {
    Ui ui;
    auto* a = ui.root().add<Button>("a");
    auto* b = ui.root().add<Button>("b");
    for (Node* n : {static_cast<Node*>(a), static_cast<Node*>(b)}) n->place(Anchor::top_left, {100, 100});
    ui.layout();
    EXPECT_EQ(ui.hit_test({50, 50}), b);  // added later, drawn on top
    a->set_z_index(1);
    EXPECT_EQ(ui.hit_test({50, 50}), a);
    a->hide();
    EXPECT_EQ(ui.hit_test({50, 50}), b);
    EXPECT_EQ(ui.hit_test({150, 50}), nullptr);
}

TEST(Pointer, HitTestsFollowScaleRotationAndMirror) {
    Ui ui;
    auto* n = ui.root().add<Button>("n");
    n->place(Anchor::top_left, {100, 20}, {100, 100});
    ui.layout();
    n->set_pivot({50, 10});
    n->set_rotation(std::numbers::pi_v<float> / 2);  // now a 20 × 100 bar about (150, 110)
    EXPECT_EQ(ui.hit_test({150, 65}), n);
    EXPECT_EQ(ui.hit_test({190, 110}), nullptr);
    n->set_rotation(0);
    n->set_scale({2, 2});  // 200 × 40 about the pivot: x 50..250
    EXPECT_EQ(ui.hit_test({60, 95}), n);
    n->set_scale({1, 1});
    n->set_mirror(true);
    EXPECT_EQ(ui.hit_test({105, 105}), n);
}

TEST(Pointer, HoverEntersAndExitsOnce) {
    Ui ui;
    auto* a = ui.root().add<Button>("a");
    a->place(Anchor::top_left, {100, 100});
    auto* b = ui.root().add<Button>("b");
    b->place(Anchor::top_left, {100, 100}, {200, 0});
    ui.layout();
    std::vector<std::string> log;
    a->mouse_entered.connect_forever([&] { log.push_back("a+"); });
    a->mouse_exited.connect_forever([&] { log.push_back("a-"); });
    b->mouse_entered.connect_forever([&] { log.push_back("b+"); });
    b->mouse_exited.connect_forever([&] { log.push_back("b-"); });
    ui.pointer_move({10, 10});
    ui.pointer_move({20, 20});
    ui.pointer_move({250, 20});
    ui.pointer_move({150, 20});
    ui.pointer_move({50, 50});
    ui.pointer_leave();
    EXPECT_EQ(log, (std::vector<std::string>{"a+", "a-", "b+", "b-", "a+", "a-"}));
    EXPECT_EQ(ui.hovered(), nullptr);
}

TEST(Pointer, ButtonsPressOnReleaseInsideOnlyAndNotWhenDisabled) {
    Ui ui;
    auto* b = ui.root().add<Button>("b");
    b->place(Anchor::top_left, {100, 100});
    ui.layout();
    int pressed = 0;
    b->pressed.connect_forever([&] { ++pressed; });

    ui.pointer_down({50, 50});
    EXPECT_EQ(b->state(), BaseButton::State::pressed);
    ui.pointer_up({50, 50});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(b->state(), BaseButton::State::hover);

    ui.pointer_down({50, 50});
    ui.pointer_up({300, 300});  // dragged off before letting go
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(b->state(), BaseButton::State::normal);

    b->set_disabled(true);
    ui.pointer_down({50, 50});
    ui.pointer_up({50, 50});
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(b->state(), BaseButton::State::disabled);
    // A disabled button still stops the press from reaching what lies below.
    EXPECT_EQ(ui.hit_test({50, 50}), b);
}

TEST(Pointer, AButtonFreedByItsOwnPressIsSafe) {
    Ui ui;
    auto* b = ui.root().add<Button>("close");
    b->place(Anchor::top_left, {100, 100});
    ui.layout();
    b->pressed.connect_forever([b] { b->queue_free(); });
    ui.pointer_down({50, 50});
    ui.pointer_up({50, 50});
    ui.update(0);
    EXPECT_EQ(ui.root().find("close"), nullptr);
    ui.pointer_move({40, 40});
    EXPECT_EQ(ui.hovered(), nullptr);
}

TEST(Keys, FocusedInputTakesItsKeysAndTheRestGoToScreens) {
    Ui ui;
    auto* input = ui.root().add<TextInput>();
    input->place(Anchor::top_left, {200, 40});
    ui.layout();
    std::vector<std::string> unhandled;
    ui.key_pressed.connect_forever([&](const KeyEvent& k) { unhandled.push_back(k.chord()); });

    ui.text("lost");  // nothing focused yet
    EXPECT_EQ(input->text(), "");
    ui.pointer_down({20, 20});
    ui.pointer_up({20, 20});
    EXPECT_EQ(ui.focused(), input);
    ui.text("ab");
    ui.key(KeyEvent::parse("backspace"));
    ui.key(KeyEvent::parse("ctrl+shift+d"));
    EXPECT_EQ(input->text(), "a");
    EXPECT_EQ(unhandled, (std::vector<std::string>{"ctrl+shift+d"}));

    ui.pointer_down({500, 500});  // a press elsewhere takes the focus away
    EXPECT_EQ(ui.focused(), nullptr);
    ui.key(KeyEvent::parse("backspace"));
    EXPECT_EQ(input->text(), "a");
}

TEST(Keys, ChordsParseAndPrintTheSameWay) {
    for (const char* c : {"ctrl+shift+d", "f9", "return", "backspace", "escape", "alt+left"}) {
        const KeyEvent k = KeyEvent::parse(c);
        EXPECT_NE(k.key, 0) << c;
        EXPECT_EQ(k.chord(), c);
    }
    EXPECT_EQ(KeyEvent::parse("enter").key, SDLK_RETURN);
    EXPECT_EQ(KeyEvent::parse("Ctrl+Shift+D").chord(), "ctrl+shift+d");
    EXPECT_EQ(KeyEvent::parse("nosuchkey").key, 0);
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A layout that moves a control away from the pointer ends its hover (and
// one that moves a control under it starts one), without the pointer moving.
TEST(Pointer, HoverFollowsALayoutThatMovesControls) {
    Ui ui;
    ui.set_viewport({400, 300});
    auto* b = ui.root().add<Button>("Далее");
    b->place(Anchor::top_left, {100, 40}, {10, 10});
    ui.layout();
    ui.pointer_move({50, 30});
    EXPECT_EQ(b->state(), BaseButton::State::hover);
    b->place(Anchor::top_left, {100, 40}, {10, 100});
    ui.layout();
    EXPECT_EQ(b->state(), BaseButton::State::normal);
    b->place(Anchor::top_left, {100, 40}, {10, 10});
    ui.layout();
    EXPECT_EQ(b->state(), BaseButton::State::hover);
    ui.pointer_leave();
    ui.layout();
    EXPECT_EQ(b->state(), BaseButton::State::normal);
}

// A centred field puts its text, its placeholder and a click's caret in the
// middle; a text wider than the field starts at the left.
TEST(TextField, CentredTextSitsInTheMiddle) {
    Ui ui;
    ui.set_viewport({400, 300});
    auto* t = ui.root().add<TextInput>("Имя");
    t->place(Anchor::top_left, {300, 48});
    t->look.normal = StyleBox::flat(Color::white()).with_margins(12, 8, 12, 8);
    t->h_align = Align::centre;
    t->set_text("Бобик");
    ui.layout();
    const float w = fonts().measure("Бобик", t->font).x;
    // A click just right of the middle's text end puts the caret at the end.
    const float end = 12 + (276 - w) / 2 + w;
    ui.pointer_down({end + 2, 24});
    EXPECT_EQ(t->caret(), 5u);
    ui.pointer_down({end - w - 2, 24});
    EXPECT_EQ(t->caret(), 0u);
}

}  // namespace
}  // namespace velmora
