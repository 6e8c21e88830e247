// The renderer's pixels: rounded boxes with borders and shadows, tints that
// darken and brighten, opacity, clipping, mirrored pictures and text.
#include <gtest/gtest.h>

#include <functional>

#include "engine/containers.h"
#include "engine/app.h"
#include "engine_fixture.h"
#include "engine/color_rect.h"
#include "engine/label.h"
#include "engine/picture.h"
#include "engine/picture_button.h"

namespace velmora {
namespace {

using test::Canvas2D;
using test::expect_color;

// The clear colour most tests here pass to begin_frame. Its channels are all 32 of 255, darker
// than the fills and borders drawn over it, so a bare pixel can't be taken for a painted one.
const Color BG = Color::hex(0x202020);

TEST(Render, RoundedBoxHasTransparentCornersFillAndBorder) {
    Canvas2D c(200, 120);
    c.renderer->begin_frame(1, BG);
    StyleBox s = StyleBox::flat(Color::hex(0xE9B872), 20).with_border(4, Color::hex(0x5B8C7B));
    // The box covers x 10 to 190 and y 10 to 110. Its top left corner curves round (30, 30) with
    // radius 20, and (11, 11) lies about 26 from there, so it stays bare. The 4 pixel border takes
    // y 10 to 14 and x 186 to 190, and the samples at 12 and 188 sit in the middle of it, clear of
    // smoothed edges.
    c.renderer->draw_box(s, {10, 10, 180, 100}, Affine{}, Color::white());
    expect_color(c.at(11, 11), BG);                      // outside the rounded corner
    expect_color(c.at(100, 60), Color::hex(0xE9B872));   // the fill
    expect_color(c.at(100, 12), Color::hex(0x5B8C7B));   // the border along the top
    expect_color(c.at(188, 60), Color::hex(0x5B8C7B));   // and the right
    expect_color(c.at(100, 5), BG);
    // Anti-aliased: the curve of a corner has pixels between the colours.
    bool blended = false;
    // Only the 20 by 20 square of the top left corner is scanned. Green is 32 in the ground, 140
    // in the border and 184 in the fill, so a value between the first two can only come from the
    // outer curve; a mix of border and fill would lie above 140.
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 30; ++x) {
            const Color p = c.at(x, y);
            if (p.g > BG.g + 0.05f && p.g < Color::hex(0x5B8C7B).g - 0.05f) blended = true;
        }
    }
    EXPECT_TRUE(blended);
}

TEST(Render, ShadowFallsBelowTheBox) {
    Canvas2D c(200, 160);
    const Color white = Color::white();
    c.renderer->begin_frame(1, white);
    // White box on white ground, so anything darker is shadow. The box spans y 20 to 100; moved
    // down by 8, its shadow spans 28 to 108 before softening, which puts y 104 under it and y 14
    // well above it.
    StyleBox s = StyleBox::flat(white, 10).with_shadow({0, 0, 0, 0.5f}, 6, {0, 8});
    c.renderer->draw_box(s, {40, 20, 120, 80}, Affine{}, Color::white());
    EXPECT_LT(c.at(100, 104).r, 0.85f);  // under the bottom edge
    EXPECT_GT(c.at(100, 14).r, 0.97f);   // none above the top edge
    expect_color(c.at(100, 60), white);
}

TEST(Render, TintMultipliesAndBrightensAboveOne) {
    struct Case {
        Color tint;
        Color expected;
    };
    const Color grey = Color::rgb8(100, 100, 100);
    const Case cases[] = {
        {{1, 1, 1, 1}, grey},
        {{0.5f, 1, 1, 1}, Color::rgb8(50, 100, 100)},
        {{2, 2, 2, 1}, Color::rgb8(200, 200, 200)},
        {{3, 3, 3, 1}, Color::rgb8(255, 255, 255)},  // clamped
    };
    for (const Case& k : cases) {
        Canvas2D c(40, 40);
        Ui ui;
        ui.set_viewport({40, 40});
        // The tint goes on a plain parent and the colour is read from its child, so the test also
        // needs the tint to be handed down the tree. With a grey of 100, a tint of 2 gives 200,
        // and 3 would give 300, which stops at 255.
        auto* holder = ui.root().add<Node>();
        holder->place(Anchor::full_rect);
        holder->set_tint(k.tint);
        auto* r = holder->add<ColorRect>(grey);
        r->place(Anchor::full_rect);
        ui.layout();
        c.renderer->begin_frame(1, BG);
        ui.draw(*c.renderer, Affine{});
        expect_color(c.at(20, 20), k.expected);
    }
}

// A picture tinted above 1 comes out brighter by the tint (to 255), by
// every way a picture is drawn: 1:1, scaled, rotated, as a nine-patch; and
// by all of the tint, well past 2 (the adult's growth flash asks for 3).
TEST(Render, PicturesTintedAboveOneBrighten) {
    auto img = std::make_shared<Image>(20, 20);
    struct Tint {
        Color picture, k, expected;
    };
    // The last entry must stay last: the loops leave its colour in the shared image, and the
    // button check at the end expects to find 100, 150, 200 there. In the second entry blue would
    // be 80 * 3.5 = 280 and ends at 255, while red and green, 150 and 84, stay in range.
    const Tint tints[] = {
        {Color::rgb8(60, 70, 80), {3, 3, 3, 1}, Color::rgb8(180, 210, 240)},
        {Color::rgb8(60, 70, 80), {2.5f, 1.2f, 3.5f, 1}, Color::rgb8(150, 84, 255)},
        {Color::rgb8(100, 150, 200), {1.1f, 1.5f, 1.1f, 1}, Color::rgb8(110, 225, 220)},  // the picture used below
    };
    struct Path {
        const char* what;
        std::function<void(Renderer&, Color)> draw;
    };
    // Each path centres the picture on (20, 20), so one sample serves them all. The rotated one
    // draws a rectangle centred on the origin, turns it there and only then moves it; the other
    // order would swing it away from the sample.
    const Path paths[] = {
        {"unscaled", [&](Renderer& r, Color k) { r.draw_image(*img, {}, {10, 10, 20, 20}, Affine{}, k); }},
        {"scaled", [&](Renderer& r, Color k) { r.draw_image(*img, {}, {5, 5, 30, 30}, Affine{}, k); }},
        {"rotated", [&](Renderer& r, Color k) {
             r.draw_image(*img, {}, {-15, -15, 30, 30}, Affine::translate({20, 20}) * Affine::rotate(0.4f), k);
         }},
        {"nine-patch", [&](Renderer& r, Color k) { r.draw_nine_patch(*img, {4, 4, 4, 4}, {5, 5, 30, 30}, Affine{}, k); }},
    };
    for (const Path& p : paths) {
        SCOPED_TRACE(p.what);
        for (const Tint& t : tints) {
            Canvas(*img).fill_rect({0, 0, 20, 20}, t.picture);
            // The same image is painted again for each tint, so the change of pixels has to be
            // announced before the next draw.
            img->touch();
            for (int frame = 0; frame < 3; ++frame) {  // the first frame and the steady ones
                Canvas2D c(40, 40);
                // Each canvas is new and draws frame + 1 frames before it is read, so the result
                // is checked after one, two and three frames. Since begin_frame starts from BG
                // each time, the tint must not build up from frame to frame.
                for (int i = 0; i <= frame; ++i) {
                    c.renderer->begin_frame(1, BG);
                    p.draw(*c.renderer, t.k);
                    c.renderer->end_frame();
                }
                expect_color(c.at(20, 20), t.expected, 3.f / 255);
            }
        }
    }
    // The hover tint of a picture button changes its pixels.
    Canvas2D c(60, 60);
    Ui ui;
    ui.set_viewport({60, 60});
    auto* b = ui.root().add<PictureButton>(img);
    b->set_rect({0, 0, 60, 60});
    b->tint_hover = {1.1f, 1.1f, 1.1f, 1};
    ui.layout();
    c.renderer->begin_frame(1, BG);
    ui.draw(*c.renderer, Affine{});
    expect_color(c.at(30, 30), Color::rgb8(100, 150, 200), 3.f / 255);
    // Moving the pointer over the button is the only change between the two frames; there is no
    // new layout. The hover tint then turns 100, 150, 200 into 110, 165, 220, a gap of at least 10
    // steps against a tolerance of 3.
    ui.pointer_move({30, 30});
    c.renderer->begin_frame(1, BG);
    ui.draw(*c.renderer, Affine{});
    expect_color(c.at(30, 30), Color::rgb8(110, 165, 220), 3.f / 255);
}

TEST(Render, OpacityAndClippingApplyToChildren) {
    Canvas2D c(100, 100);
    Ui ui;
    ui.set_viewport({100, 100});
    auto* clip = ui.root().add<Node>();
    clip->place(Anchor::top_left, {50, 50});
    clip->clip_contents = true;
    clip->set_opacity(0.5f);
    auto* big = clip->add<ColorRect>(Color::white());
    // The child is twice as wide and high as its clipping parent and has no opacity of its own. At
    // (25, 25) the parent's half opacity turns white over black into about 128; (75, 75) is inside
    // the child but outside the parent's 50 by 50, so it must stay black.
    big->place(Anchor::top_left, {100, 100});
    ui.layout();
    c.renderer->begin_frame(1, Color::black());
    ui.draw(*c.renderer, Affine{});
    expect_color(c.at(25, 25), Color::rgb8(128, 128, 128), 3.f / 255);
    expect_color(c.at(75, 75), Color::black());
}

TEST(Render, MirroredPictureIsFlipped) {
    auto img = std::make_shared<Image>(2, 1);
    Canvas cv(*img);
    cv.fill_rect({0, 0, 1, 1}, Color::hex(0xFF0000));
    cv.fill_rect({1, 0, 1, 1}, Color::hex(0x0000FF));
    img->touch();
    // Stretched to 20 by 10, each of the two source pixels covers about ten columns. Column 2 is
    // far from the seam at 10, so smoothing between red and blue doesn't reach the sample.
    Canvas2D c(20, 10);
    Ui ui;
    ui.set_viewport({20, 10});
    auto* p = ui.root().add<Picture>(img, Fit::stretch);
    p->place(Anchor::full_rect);
    ui.layout();
    c.renderer->begin_frame(1, BG);
    ui.draw(*c.renderer, Affine{});
    EXPECT_GT(c.at(2, 5).r, 0.9f);
    // Mirroring has to show in the next frame without another layout, and the sampled place stays
    // the same: red before, blue after.
    p->set_mirror(true);
    c.renderer->begin_frame(1, BG);
    ui.draw(*c.renderer, Affine{});
    EXPECT_GT(c.at(2, 5).b, 0.9f);
}

TEST(Render, PictureFitModesPlaceThePicture) {
    auto img = std::make_shared<Image>(200, 100);
    Ui ui;
    auto* p = ui.root().add<Picture>(img, Fit::contain);
    p->place(Anchor::top_left, {100, 100});
    ui.layout();
    // To fit 200 by 100 inside 100 by 100 the scale is the smaller of 0.5 and 1, which gives 100
    // by 50. The 50 left over in height is split evenly, hence y = 25.
    const Rect r = p->picture_rect();
    EXPECT_NEAR(r.y, 25, 0.01);
    EXPECT_NEAR(r.w, 100, 0.01);
    EXPECT_NEAR(r.h, 50, 0.01);
    // The fit is read when picture_rect is called, so no new layout is needed. Covering reports
    // the node's whole box, not a 200 by 100 rectangle hanging over its sides. Without an image
    // the result is an empty rectangle.
    p->fit = Fit::cover;
    EXPECT_EQ(p->picture_rect(), (Rect{0, 0, 100, 100}));
    Picture empty{ImagePtr{}};
    EXPECT_EQ(empty.picture_rect(), Rect{});
}

TEST(Render, TextDrawsInItsColour) {
    Canvas2D c(200, 60);
    c.renderer->begin_frame(1, Color::white());
    c.renderer->draw_text("ЩЩЩ", FontStyle{40, true, false}, {10, 5}, Affine{}, Color::hex(0x5B8C7B));
    // The text's red is 91 of 255 and the ground is white, so red falls below 0.5 only where a
    // glyph covers more than about three quarters of the pixel. Faint edge pixels are not counted.
    int inked = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (c.at(x, y).r < 0.5f) ++inked;
        }
    }
    EXPECT_GT(inked, 100);
    // The frame is started afresh so that ink from the first text can't count towards the second,
    // which differs only in the last FontStyle flag.
    c.renderer->begin_frame(1, Color::white());
    c.renderer->draw_text("ЩЩЩ", FontStyle{40, true, true}, {10, 5}, Affine{}, Color::hex(0x5B8C7B));
    int oblique = 0;
    for (int y = 0; y < 60; ++y) {
        for (int x = 0; x < 200; ++x) {
            if (c.at(x, y).r < 0.5f) ++oblique;
        }
    }
    EXPECT_GT(oblique, 100);
}

TEST(Render, DirectCopiesMatchSdlsOwnBlending) {
    // One screen drawn both ways: boxes with translucent fills and shadows,
    // text, a picture, a clipped child, particles.
    auto build = [](Ui& ui) {
        // Called once for each Ui, so both hold equal trees with nodes and images of their own,
        // and neither drawing can affect the other.
        ui.set_viewport({320, 200});
        auto* bg = ui.root().add<ColorRect>(Color::hex(0xF7E7C4));
        bg->place(Anchor::full_rect);
        StyleBox s = StyleBox::flat(Color::hex(0xFBF0D9).with_alpha(0.8f), 18)
                         .with_border(3, Color::hex(0xC9A46A))
                         .with_shadow({0, 0, 0, 0.25f}, 8, {0, 4});
        auto* panel = ui.root().add<Panel>(s);
        panel->place(Anchor::top_left, {200, 120}, {20, 20});
        panel->clip_contents = true;
        auto* l = panel->add<Label>("Щенок · Puppy", 22, Color::hex(0x4A3B2A));
        l->set_opacity(0.7f);
        auto img = std::make_shared<Image>(40, 40);
        Canvas cv(*img);
        cv.fill_circle({20, 20}, 18, Color::hex(0x7FC6A4).with_alpha(0.8f));
        img->touch();
        auto* pic = ui.root().add<Picture>(img, Fit::stretch);
        pic->place(Anchor::top_left, {40, 40}, {250, 30});
        // Tinted copies (a dimmed button, a coloured one), an opaque
        // picture 1:1, and a bar-sized box at a fractional place.
        auto solid = std::make_shared<Image>(30, 30);
        Canvas sc(*solid);
        sc.fill_rect({0, 0, 30, 30}, Color::hex(0x3366CC));
        sc.fill_rect({0, 0, 15, 15}, Color::hex(0xE9B872));
        solid->touch();
        auto* dim = ui.root().add<Picture>(img, Fit::stretch);
        dim->place(Anchor::top_left, {40, 40}, {250, 80});
        // The alpha of 0.5 comes on top of the circle's own 0.8, so this copy blends with both a
        // tint and a reduced opacity.
        dim->set_tint({0.82f, 0.82f, 0.82f, 0.5f});
        auto* coloured = ui.root().add<Picture>(solid, Fit::stretch);
        coloured->place(Anchor::top_left, {30, 30}, {250, 130});
        coloured->set_tint({0.5f, 1.f, 0.8f, 1.f});
        ui.root().add<Picture>(solid, Fit::stretch)->place(Anchor::top_left, {30, 30}, {285, 130});
        auto* bar = ui.root().add<Panel>(StyleBox::flat(Color::hex(0x7FC6A4), 9).with_border(2, Color::hex(0x4A3B2A)));
        // The size comes before the offset: the bar runs from (20.4, 165.3) to (155.7, 184.9), so
        // none of its edges falls on a whole pixel.
        bar->place(Anchor::top_left, {135.3f, 19.6f}, {20.4f, 165.3f});
        ui.layout();
    };
    // The last argument picks the way of drawing, and it is the only difference between the two
    // canvases.
    test::Canvas2D direct(320, 200, true), plain(320, 200, false);
    Ui a, b;
    build(a);
    build(b);
    for (int frame = 0; frame < 2; ++frame) {
        direct.renderer->begin_frame(1, BG);
        a.draw(*direct.renderer, Affine{});
        plain.renderer->begin_frame(1, BG);
        b.draw(*plain.renderer, Affine{});
    }
    // SDL may hold back queued draw commands. They have to be carried out on both renderers before
    // the pixels are compared.
    SDL_RenderFlush(direct.sdl.get());
    SDL_RenderFlush(plain.sdl.get());
    float worst = 0;
    for (int y = 0; y < 200; ++y) {
        for (int x = 0; x < 320; ++x) {
            const Color p = direct.at(x, y), q = plain.at(x, y);
            // Keeps the largest difference of any colour channel over the whole screen. The limit
            // of 6.5 steps lets a difference of 6 pass and fails at 7.
            worst = std::max({worst, std::fabs(p.r - q.r), std::fabs(p.g - q.g), std::fabs(p.b - q.b)});
        }
    }
    EXPECT_LE(worst, 6.5f / 255);  // the two round differently, by a few steps at most
}

TEST(ViewFitting, KeepsTheAspectAndWidensTheShortSide) {
    struct Case {
        int w, h;
        float scale;
        Vec2 viewport;
    };
    // The expected scale is the smaller of w / 1280 and h / 720, and the viewport is the window
    // divided by it. For 640 by 720 that is the smaller of 0.5 and 1, giving 1280 by 1440, so at
    // least 1280 by 720 is visible in each case.
    const Case cases[] = {
        {1280, 720, 1, {1280, 720}},
        {2560, 1440, 2, {1280, 720}},
        {1920, 720, 1, {1920, 720}},   // wider window: more width shown
        {1280, 1024, 1, {1280, 1024}}, // taller: more height
        {640, 720, 0.5f, {1280, 1440}},
    };
    for (const Case& c : cases) {
        const ViewFit f = fit_view(c.w, c.h);
        EXPECT_NEAR(f.scale, c.scale, 1e-5) << c.w << "x" << c.h;
        EXPECT_NEAR(f.viewport.x, c.viewport.x, 0.01);
        EXPECT_NEAR(f.viewport.y, c.viewport.y, 0.01);
    }
}

}  // namespace
}  // namespace velmora

#include "engine/pixel_ops.h"

namespace velmora {
namespace {

TEST(PixelOps, BlendRowsMatchTheFormulaAtEveryWidth) {
    // Widths around the four-pixel steps, every alpha class.
    for (int n = 0; n <= 9; ++n) {
        std::vector<uint32_t> src(n), dst(n), expect(n);
        for (int i = 0; i < n; ++i) {
            // The source alphas are 0, 37, 74 and so on up to 222, then wrap to 3 and 40. The
            // colour is not multiplied by its alpha beforehand, which is why the formula below
            // does it.
            const uint32_t a = (i * 37) % 256;
            src[i] = (a << 24) | (uint32_t(200 - i) << 16) | (uint32_t(10 + i) << 8) | 99;
            dst[i] = 0xFF000000u | (uint32_t(i * 20) << 16) | (250u << 8) | uint32_t(i);
        }
        for (uint32_t alpha : {255u, 128u, 0u}) {
            // The row is blended in place, so each alpha starts from a new copy of the target. For
            // i = 4 at alpha 128 the weight is 148/255 * 128/255, about 0.291; red goes from 80
            // towards 196 and ends near 113.8, so 113 and 114 both pass.
            std::vector<uint32_t> out = dst;
            blend_row(out.data(), src.data(), n, alpha);
            for (int i = 0; i < n; ++i) {
                const double a = ((src[i] >> 24) / 255.0) * (alpha / 255.0);
                for (int shift : {16, 8, 0}) {
                    const double s = (src[i] >> shift) & 255, d = (dst[i] >> shift) & 255;
                    EXPECT_NEAR(static_cast<double>((out[i] >> shift) & 255), s * a + d * (1 - a), 1.01) << n << " " << i;
                }
                EXPECT_EQ(out[i] >> 24, 255u);
            }
        }
        // Tinted: the colour times the tint, then blended.
        for (uint32_t tint : {0xFFFFFFu, 0xD1D1D1u, 0x80FFCCu}) {
            std::vector<uint32_t> out = dst;
            // The tint is packed as 0xRRGGBB without alpha. With 0x80FFCC the source blue of 99
            // becomes 99 * 204/255 = 79.2 before blending. The tolerance is half a step wider than
            // above, for the extra multiplication.
            blend_row_tinted(out.data(), src.data(), n, 128, tint);
            for (int i = 0; i < n; ++i) {
                const double a = ((src[i] >> 24) / 255.0) * (128 / 255.0);
                for (int shift : {16, 8, 0}) {
                    const double s = ((src[i] >> shift) & 255) * ((tint >> shift) & 255) / 255.0, d = (dst[i] >> shift) & 255;
                    EXPECT_NEAR(static_cast<double>((out[i] >> shift) & 255), s * a + d * (1 - a), 1.51) << n << " " << i;
                }
                EXPECT_EQ(out[i] >> 24, 255u);
            }
        }
        std::vector<uint32_t> filled = dst;
        for (uint32_t a : {255u, 90u}) {
            // Here the limit is 0.51, so the fill must round to the nearest step. At alpha 90 the
            // first pixel's green is (102 * 90 + 250 * 165) / 255, about 197.8, and only 198
            // passes.
            fill_row(filled.data(), n, 0x336699u, a);
            for (int i = 0; i < n; ++i) {
                for (int shift : {16, 8, 0}) {
                    const double s = (0x336699u >> shift) & 255, d = (dst[i] >> shift) & 255;
                    EXPECT_NEAR(static_cast<double>((filled[i] >> shift) & 255), (s * a + d * (255 - a)) / 255, 0.51);
                }
            }
            filled = dst;
        }
        // The two ends must be exact: full alpha writes the colour with an opaque top byte, and
        // zero alpha leaves every pixel of the row as it was.
        fill_row(filled.data(), n, 0x336699u, 255);
        for (int i = 0; i < n; ++i) EXPECT_EQ(filled[i], 0xFF336699u);
        filled = dst;
        fill_row(filled.data(), n, 0x336699u, 0);
        EXPECT_EQ(filled, dst);
    }
}

}  // namespace
}  // namespace velmora
