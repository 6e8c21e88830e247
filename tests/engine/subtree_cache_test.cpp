// Drawing a subtree into a picture: a cached node is drawn anew exactly when
// something in it changes (not when it moves or is tinted), looks as it
// would uncached, and render_to_image hands out straight-alpha pixels.
#include <gtest/gtest.h>

#include "engine/color_rect.h"
#include "engine/damage.h"
#include "engine/label.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using test::Canvas2D;
using test::expect_color;

constexpr int W = 200, H = 120;

// The same small page in both modes, so a cached and a plain copy differ in nothing but the
// cache_as_image flag.
struct Page {
    Ui ui;
    Node* page = nullptr;
    ColorRect* ink = nullptr;
    Label* text = nullptr;
    explicit Page(bool cached) {
        ui.set_viewport({W, H});
        page = ui.root().add<ColorRect>(Color::hex(0xFBF0D9));
        page->set_rect({20, 10, 120, 90});
        page->cache_as_image = cached;
        ink = page->add<ColorRect>(Color::hex(0x5B8C7B));
        ink->set_rect({10, 10, 40, 30});
        text = page->add<Label>("Глава 1", 16);
        text->set_rect({10, 50, 100, 30});
        settle();
    }
    void settle() {
        ui.update(0);
        for (int i = 0; i < 2; ++i) ui.layout();
    }
};

TEST(SubtreeCache, DrawnAnewExactlyWhenItsContentChanges) {
    Page p(true);
    Canvas2D window(W, H);
    Redrawer rd;
    // One Redrawer serves every frame of the test, and only the first frame asks for a full
    // redraw.
    auto frame = [&](bool full = false) { rd.draw(p.ui, *window.renderer, 1, W, H, Color::white(), full); };
    frame(true);
    frame();
    // Two frames but one render: the second frame reused the picture.
    EXPECT_EQ(p.page->image_renders(), 1u);

    struct Step {
        const char* what;
        std::function<void()> change;
        // The count is cumulative and the steps build on one page, so their order matters: the
        // first four leave it at 1, then each adds one.
        uint64_t renders;  // in all, after it
    };
    const Step steps[] = {
        {"nothing", [] {}, 1},
        {"moved", [&] { p.page->set_position({40, 20}); }, 1},
        {"tinted", [&] { p.page->set_tint({0.8f, 0.8f, 1, 1}); }, 1},
        {"faded", [&] { p.page->set_opacity(0.7f); }, 1},
        {"child colour", [&] { p.ink->color = Color::hex(0xD98C7A); }, 2},
        {"child text", [&] { p.text->set_text("Глава 2"); }, 3},
        {"child hidden", [&] { p.ink->hide(); }, 4},
        {"own colour", [&] { static_cast<ColorRect*>(p.page)->color = Color::hex(0xE9B872); }, 5},
        {"resized", [&] { p.page->set_size({100, 80}); }, 6},
    };
    for (const Step& s : steps) {
        s.change();
        p.settle();
        // Three frames per change: a picture redrawn on every frame would raise the count by 3,
        // not 1.
        for (int i = 0; i < 3; ++i) frame();
        EXPECT_EQ(p.page->image_renders(), s.renders) << s.what;
    }
}

TEST(SubtreeCache, LooksAsItWouldUncached) {
    Page cached(true), plain(false);
    for (Page* p : {&cached, &plain}) {
        p->page->set_position({33, 17});
        p->ink->set_opacity(0.6f);
        p->settle();
    }
    Canvas2D a(W, H), b(W, H);
    // The second pass draws the page again once its picture could already exist, so the comparison
    // covers reuse too.
    for (int i = 0; i < 2; ++i) {
        a.renderer->begin_frame(1, Color::white());
        cached.ui.draw(*a.renderer, Affine{});
        b.renderer->begin_frame(1, Color::white());
        plain.ui.draw(*b.renderer, Affine{});
    }
    // Samples every third pixel each way, allowing three steps of an 8-bit channel for rounding in
    // the extra blend through the picture.
    for (int y = 0; y < H; y += 3) {
        for (int x = 0; x < W; x += 3) expect_color(a.at(x, y), b.at(x, y), 3.f / 255);
    }
}

TEST(SubtreeCache, RenderToImageKeepsStraightAlpha) {
    Ui ui;
    ui.set_viewport({W, H});
    auto* holder = ui.root().add<Node>();
    holder->set_rect({0, 0, 50, 40});
    // Fills only the left half of the holder. At scale 2 the image is 100 by 80 and the colour
    // ends at x = 50, so (10, 10) lies inside it and (80, 10) on untouched, transparent pixels.
    auto* half = holder->add<ColorRect>(Color::hex(0xD98C7A).with_alpha(0.5f));
    half->set_rect({0, 0, 25, 40});
    ui.layout();
    const auto img = ui.render_to_image(*holder, 2);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->size(), (Vec2{100, 80}));
    // With premultiplied pixels, red would come out near 0.43 instead of 0.85 (0xD9 / 255).
    expect_color(img->color_at(10, 10), Color::hex(0xD98C7A).with_alpha(0.5f), 3.f / 255);
    EXPECT_EQ(img->color_at(80, 10).a, 0.f);
    Node empty;
    EXPECT_EQ(ui.render_to_image(empty, 1), nullptr);
}

}  // namespace
}  // namespace velmora
