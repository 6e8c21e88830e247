// The pointer's shape for what is hovered: the hand over an enabled control
// that asks for it (through children that let the pointer through or pass
// it on), the arrow over anything else, and the arrow again once the
// control is disabled, moved away, removed or the pointer leaves.
#include <gtest/gtest.h>

#include "engine/button.h"
#include "engine/cursor.h"
#include "engine/ui.h"

namespace velmora {
namespace {

struct HandScene {
    Ui ui;
    Button* hand = nullptr;   // asks for the hand, 0..100 × 0..100
    Button* plain = nullptr;  // does not, 200..300 × 0..100
    HandScene() {
        hand = ui.root().add<Button>("hand");
        hand->place(Anchor::top_left, {100, 100});
        hand->hand_cursor = true;
        plain = ui.root().add<Button>("plain");
        plain->place(Anchor::top_left, {100, 100}, {200, 0});
        ui.layout();
    }
    CursorShape at(Vec2 p) {
        ui.pointer_move(p);
        return cursor_for(ui.hovered());
    }
};

TEST(Cursor, TheHandShowsOnlyOverAControlThatAsksForIt) {
    HandScene s;
    EXPECT_EQ(cursor_for(nullptr), CursorShape::arrow);
    EXPECT_EQ(s.at({50, 50}), CursorShape::hand);
    EXPECT_EQ(s.at({250, 50}), CursorShape::arrow);
    EXPECT_EQ(s.at({150, 50}), CursorShape::arrow);  // over nothing
    EXPECT_EQ(s.at({10, 90}), CursorShape::hand);
    s.ui.pointer_leave();
    EXPECT_EQ(cursor_for(s.ui.hovered()), CursorShape::arrow);
}

TEST(Cursor, ADisabledControlShowsTheArrow) {
    HandScene s;
    EXPECT_EQ(s.at({50, 50}), CursorShape::hand);
    s.hand->set_disabled(true);
    EXPECT_EQ(cursor_for(s.ui.hovered()), CursorShape::arrow);
    s.hand->set_disabled(false);
    EXPECT_EQ(cursor_for(s.ui.hovered()), CursorShape::hand);
}

TEST(Cursor, ChildrenOfAHandControl) {
    struct Case {
        PointerFilter child;
        bool child_asks;
        CursorShape expected;
        const char* what;
    };
    const Case cases[] = {
        {PointerFilter::ignore, false, CursorShape::hand, "a caption that lets the pointer through"},
        {PointerFilter::pass, false, CursorShape::hand, "a part that passes the pointer on to the control"},
        {PointerFilter::stop, false, CursorShape::arrow, "a control of its own inside it"},
        {PointerFilter::stop, true, CursorShape::hand, "an inner control that asks too"},
    };
    for (const Case& c : cases) {
        HandScene s;
        auto* child = s.hand->add<Node>("child");
        child->pointer_filter = c.child;
        child->hand_cursor = c.child_asks;
        child->place(Anchor::top_left, {40, 40}, {10, 10});
        s.ui.layout();
        EXPECT_EQ(s.at({20, 20}), c.expected) << c.what;
        EXPECT_EQ(s.at({80, 80}), CursorShape::hand) << c.what << " (beside it)";
    }
}

TEST(Cursor, FollowsTheControlWhenTheLayoutOrTheTreeChanges) {
    HandScene s;
    EXPECT_EQ(s.at({50, 50}), CursorShape::hand);
    // The control moves out from under a still pointer.
    s.hand->place(Anchor::top_left, {100, 100}, {0, 300});
    s.ui.layout();
    EXPECT_EQ(cursor_for(s.ui.hovered()), CursorShape::arrow);
    // ... and back under it.
    s.hand->place(Anchor::top_left, {100, 100});
    s.ui.layout();
    EXPECT_EQ(cursor_for(s.ui.hovered()), CursorShape::hand);
    // A hidden or removed control leaves the arrow.
    s.hand->hide();
    s.ui.layout();
    EXPECT_EQ(cursor_for(s.ui.hovered()), CursorShape::arrow);
    s.hand->show();
    s.ui.layout();
    EXPECT_EQ(cursor_for(s.ui.hovered()), CursorShape::hand);
    s.hand->queue_free();
    s.ui.update(0);
    EXPECT_EQ(cursor_for(s.ui.hovered()), CursorShape::arrow);
}

}  // namespace
}  // namespace velmora
