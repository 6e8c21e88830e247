// Layout: anchors and offsets, minimum sizes, boxes, centring, margins,
// panels, scroll clipping, the resize signal and deferred removal.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/button.h"
#include "engine/containers.h"
#include "engine/label.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using test::expect_rect;

TEST(Layout, PlacePresetsPinNodesToTheParent) {
    struct Case {
        Anchor anchor;
        Rect expected;  // for a 100 × 50 node, margin (10, 20), parent 400 × 300
    };
    // Near sides keep the margin as it is, and far sides subtract it: bottom_right gives x = 400 -
    // 100 - 10 = 290 and y = 300 - 50 - 20 = 230. The stretching presets ignore the given size
    // along the stretched axis and lose the margin on both sides, so full_rect is 400 - 2 * 10 =
    // 380 wide and 300 - 2 * 20 = 260 high.
    const Case cases[] = {
        {Anchor::top_left, {10, 20, 100, 50}},
        {Anchor::top_right, {290, 20, 100, 50}},
        {Anchor::bottom_left, {10, 230, 100, 50}},
        {Anchor::bottom_right, {290, 230, 100, 50}},
        {Anchor::centre, {160, 145, 100, 50}},      // centred, then shifted by the margin
        {Anchor::top_centre, {160, 20, 100, 50}},
        {Anchor::top_wide, {10, 20, 380, 50}},
        {Anchor::full_rect, {10, 20, 380, 260}},
        {Anchor::right_wide, {290, 20, 100, 260}},
    };
    for (const Case& c : cases) {
        Ui ui;
        ui.set_viewport({400, 300});
        Node* n = ui.root().add<Node>();
        n->place(c.anchor, {100, 50}, {10, 20});
        ui.layout();
        expect_rect(*n, c.expected, "preset");
    }
}

// A subtree added whole (a screen that builds itself when it enters the
// tree, inside a world that is itself being added) is already in place
// when it hears it entered: a layout pass run then reaches it and sizes it.
TEST(Layout, ANodeEnteringTheTreeIsAmongItsParentsChildrenAndALayoutReachesIt) {
    Ui ui;
    ui.set_viewport({400, 300});
    auto world = std::make_unique<Node>("world");
    world->place(Anchor::full_rect);
    auto* screen = world->add<Node>("screen");
    screen->place(Anchor::full_rect);
    bool listed = false;
    Vec2 size_on_entering;
    // The handler runs inside add_child below and starts a layout pass of its own, so the tree has
    // to be consistent at that moment. It only records what it saw; the checks come after
    // add_child returns.
    screen->entered_tree.connect_forever([&] {
        const auto& siblings = ui.root().children();
        listed = std::any_of(siblings.begin(), siblings.end(), [](const auto& c) { return c->name() == "world"; });
        ui.layout();
        size_on_entering = screen->size();
    });
    // Ownership of the whole subtree moves into the root here. The raw screen pointer stays good,
    // because moving the unique_ptr does not move the node it owns.
    ui.root().add_child(std::move(world));
    EXPECT_TRUE(listed);
    EXPECT_EQ(size_on_entering.x, 400);
    EXPECT_EQ(size_on_entering.y, 300);
}

TEST(Layout, AnchoredNodesFollowTheParentWhenItResizes) {
    Ui ui;
    ui.set_viewport({400, 300});
    Node* n = ui.root().add<Node>();
    // The node keeps its distance from the bottom right corner: 400 - 40 - 16 = 344 across and 300
    // - 40 - 16 = 244 down. After the resize it is 1000 - 56 = 944 and 500 - 56 = 444, without a
    // second call to place.
    n->place(Anchor::bottom_right, {40, 40}, {16, 16});
    ui.layout();
    expect_rect(*n, {344, 244, 40, 40});
    ui.set_viewport({1000, 500});
    ui.layout();
    expect_rect(*n, {944, 444, 40, 40});
}

TEST(Layout, MinimumSizeGrowsAwayFromTheAnchoredSide) {
    Ui ui;
    ui.set_viewport({400, 300});
    Node* right = ui.root().add<Node>();
    // Placed 50 wide, this node spans x 350 to 400. The minimum of 80 leaves the anchored edge at
    // 400 and moves the other one, so x becomes 320.
    right->place(Anchor::top_right, {50, 20}, {0, 0});
    right->set_min_size({80, 30});
    Node* left = ui.root().add<Node>();
    left->place(Anchor::top_left, {50, 20}, {5, 5});
    left->set_min_size({80, 30});
    Node* mid = ui.root().add<Node>();
    // A centred node grows evenly around the middle of the parent at (200, 150), which gives x =
    // 200 - 40 = 160 and y = 150 - 15 = 135.
    mid->place(Anchor::centre, {50, 20});
    mid->set_min_size({80, 30});
    ui.layout();
    expect_rect(*right, {320, 0, 80, 30});  // grew to the left
    expect_rect(*left, {5, 5, 80, 30});     // grew to the right
    expect_rect(*mid, {160, 135, 80, 30});  // grew both ways
}

TEST(Layout, VBoxStacksChildrenWithGapsAndAlignment) {
    struct Case {
        Align align;
        float first_y;
    };
    // Children of 40 and 60 with a gap of 10 leave 90 of 200 spare.
    for (const Case& c : {Case{Align::begin, 0}, Case{Align::centre, 45}, Case{Align::end, 90}}) {
        Ui ui;
        auto* box = ui.root().add<VBox>(10);
        box->place(Anchor::top_left, {100, 200});
        box->alignment = c.align;
        auto* a = box->add<Node>();
        a->set_min_size({30, 40});
        auto* b = box->add<Node>();
        b->set_min_size({50, 60});
        // Without fill the child takes its minimum width of 50 instead of the box's 100, and the
        // end alignment then puts it at x = 100 - 50 = 50.
        b->h_flags.fill = false;
        b->h_flags.align = Align::end;
        ui.layout();
        expect_rect(*a, {0, c.first_y, 100, 40}, "filled across");
        // The second child starts one child height and one gap below the first, 40 + 10 = 50,
        // whichever alignment moved the pair.
        expect_rect(*b, {50, c.first_y + 50, 50, 60}, "at the end across");
        // Across the box the widest child counts, max(30, 50) = 50; along it the heights and the
        // gap add up, 40 + 10 + 60 = 110.
        EXPECT_EQ(box->combined_min_size(), (Vec2{50, 110}));
    }
}

TEST(Layout, ExpandingChildrenShareRoomByRatioButKeepTheirMinimum) {
    Ui ui;
    auto* row = ui.root().add<HBox>(0);
    row->place(Anchor::top_left, {300, 40});
    auto* a = row->add<Node>();
    auto* b = row->add<Node>();
    auto* c = row->add<Node>();
    // With ratios 1, 2 and 1 the 300 of width splits into four parts of 75, so b gets 150 and c
    // starts at 75 + 150 = 225.
    for (Node* n : {a, b, c}) n->h_flags.expand = true;
    b->h_flags.ratio = 2;
    ui.layout();
    EXPECT_NEAR(a->size().x, 75, 0.01);
    EXPECT_NEAR(b->size().x, 150, 0.01);
    EXPECT_NEAR(c->position().x, 225, 0.01);

    // A child whose share is below its minimum keeps the minimum; the
    // others share what is left.
    a->set_min_size({200, 0});
    // The share of a would be 75, below its new minimum of 200, so it takes 200 and leaves the
    // division. The remaining 100 is split 2 to 1 between b and c, about 66.67 and 33.33.
    ui.layout();
    EXPECT_NEAR(a->size().x, 200, 0.01);
    EXPECT_NEAR(b->size().x, 100 * 2.0 / 3, 0.01);
    EXPECT_NEAR(c->size().x, 100 / 3.0, 0.01);
}

TEST(Layout, HiddenChildrenTakeNoRoom) {
    Ui ui;
    auto* box = ui.root().add<VBox>(10);
    box->place(Anchor::top_left, {100, 300});
    auto* a = box->add<Node>();
    a->set_min_size({10, 40});
    auto* hidden = box->add<Node>();
    hidden->set_min_size({10, 40});
    // A hidden child must drop its gap as well as its height. The third child then sits at 40 + 10
    // = 50 and the box needs 40 + 10 + 40 = 90; counting the hidden one would give 100 and 140.
    hidden->hide();
    auto* c = box->add<Node>();
    c->set_min_size({10, 40});
    ui.layout();
    EXPECT_NEAR(c->position().y, 50, 0.01);
    EXPECT_NEAR(box->combined_min_size().y, 90, 0.01);
}

TEST(Layout, CentreMarginsAndPanelInsetTheirChildren) {
    Ui ui;
    auto* centre = ui.root().add<Centre>();
    centre->place(Anchor::top_left, {200, 100});
    auto* c = centre->add<Node>();
    c->set_min_size({50, 20});

    // The arguments run left, top, right, bottom. The child starts at (1, 2) and gets 100 - 1 - 3
    // = 96 by 100 - 2 - 4 = 94.
    auto* margins = ui.root().add<Margins>(1, 2, 3, 4);
    margins->place(Anchor::top_left, {100, 100});
    auto* m = margins->add<Node>();

    StyleBox s = StyleBox::flat(Color::white(), 8).with_margins(10, 12, 14, 16);
    auto* panel = ui.root().add<Panel>(s);
    // The placed size of 20 x 20 is too small on purpose. Content and margins need 10 + 30 + 14 =
    // 54 by 12 + 30 + 16 = 58, and that minimum wins.
    panel->place(Anchor::top_left, {20, 20});
    auto* p = panel->add<Node>();
    p->set_min_size({30, 30});
    ui.layout();
    expect_rect(*c, {75, 40, 50, 20}, "centre");
    expect_rect(*m, {1, 2, 96, 94}, "margins");
    // The panel grows to its content plus the style's margins.
    expect_rect(*panel, {0, 0, 54, 58}, "panel");
    expect_rect(*p, {10, 12, 30, 30}, "panel child");
}

TEST(Layout, ScrollAreaClampsAndClipsItsContent) {
    Ui ui;
    auto* scroll = ui.root().add<ScrollArea>();
    scroll->place(Anchor::top_left, {200, 100}, {0, 0});
    auto* list = scroll->add<VBox>(0);
    std::vector<Button*> rows;
    for (int i = 0; i < 5; ++i) {
        auto* b = list->add<Button>("row");
        b->set_min_size({0, 50});
        // The style's margins are zeroed so that they cannot add to the row's minimum height; the
        // sums below need rows of exactly 50.
        b->look.normal.margins = {0, 0, 0, 0};
        rows.push_back(b);
    }
    ui.layout();
    EXPECT_NEAR(list->size().y, 250, 0.01);
    // Five rows of 50 make 250, of which the area shows 100, so 150 is the furthest it can scroll.
    // Requests outside 0 to 150 are clamped, not refused.
    EXPECT_NEAR(scroll->max_scroll(), 150, 0.01);
    scroll->set_scroll(1000);
    EXPECT_NEAR(scroll->scroll(), 150, 0.01);
    scroll->set_scroll(-5);
    EXPECT_NEAR(scroll->scroll(), 0, 0.01);

    // Row 3 (y 150..200) lies below the visible part: nothing there is hit.
    EXPECT_EQ(ui.hit_test({100, 175}), nullptr);
    EXPECT_EQ(ui.hit_test({100, 75}), rows[1]);
    ui.pointer_wheel({100, 50}, -2);  // down by two steps of 48
    ui.layout();
    EXPECT_NEAR(scroll->scroll(), 96, 0.01);
    // The point is in the area's coordinates, so the scroll is added to find the row: 90 + 96 =
    // 186, which lies in row 3 (150 to 200).
    EXPECT_EQ(ui.hit_test({100, 90}), rows[3]);
}

TEST(Layout, ResizedFiresOnceAfterTheLayoutThatChangedTheSize) {
    Ui ui;
    ui.set_viewport({400, 300});
    Node* n = ui.root().add<Node>();
    n->place(Anchor::full_rect);
    int fired = 0;
    Vec2 seen;
    // Reading the size inside the handler shows that the new size is already set when the signal
    // fires.
    auto c = n->resized.connect([&] {
        ++fired;
        seen = n->size();
    });
    ui.layout();
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(seen, (Vec2{400, 300}));
    // A pass that leaves the size as it was must stay silent, or handlers that react to a resize
    // would run on each layout.
    ui.layout();
    EXPECT_EQ(fired, 1);
    ui.set_viewport({500, 300});
    ui.layout();
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(seen, (Vec2{500, 300}));
}

TEST(Layout, RemovalWaitsForTheEndOfTheFrameAndWeakRefsExpire) {
    Ui ui;
    Node* parent = ui.root().add<Node>("parent");
    Node* child = parent->add<Node>("child");
    NodeRef<Node> pref = parent->ref(), cref = child->ref();
    bool timer_ran = false;
    // The last argument ties the timer to the child, so the callback must not run once that node
    // is gone, even though its time comes later.
    ui.after(0.01, [&] { timer_ran = true; }, child);

    parent->queue_free();
    EXPECT_TRUE(pref);  // still there until the frame ends
    EXPECT_FALSE(parent->is_visible_in_tree());
    EXPECT_EQ(ui.root().find("child"), child);
    // Zero seconds end the frame, and with it the removal, without making the 0.01 s timer due.
    // The later update of 0.02 s passes that time, so only the missing node can keep the callback
    // from running.
    ui.update(0.0);
    EXPECT_FALSE(pref);
    EXPECT_FALSE(cref);
    EXPECT_EQ(ui.root().find("child"), nullptr);
    ui.update(0.02);
    EXPECT_FALSE(timer_ran);  // bound to a node that is gone
}

TEST(Layout, QueueFreeOutsideATreeRemovesAtOnce) {
    Node parent;
    Node* child = parent.add<Node>();
    NodeRef<Node> ref = child->ref();
    // There is no Ui here, hence no end of frame to wait for. After this call the raw child
    // pointer dangles, so only the weak reference may be asked.
    child->queue_free();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(parent.children().empty());
}

TEST(Layout, WrappedLabelTakesItsHeightFromItsWidth) {
    Ui ui;
    auto* box = ui.root().add<VBox>(0);
    box->place(Anchor::top_left, {120, 0});
    auto* l = box->add<Label>("one two three four five six seven eight", 18);
    l->set_wrap(true);
    // The height depends on the width, which the label only learns from a layout pass, so the
    // sizes get a few passes to settle before they are read.
    for (int i = 0; i < 3; ++i) ui.layout();
    const float line = l->layout().line_height;
    EXPECT_GT(l->layout().lines.size(), 2u);
    EXPECT_NEAR(l->size().y, line * l->layout().lines.size(), 0.01);
    EXPECT_NEAR(l->size().x, 120, 0.01);
}

}  // namespace
}  // namespace velmora
