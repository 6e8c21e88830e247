// The asset store, the theme file and the one-shot particle emitter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/assets.h"
#include "engine/containers.h"
#include "engine/particles.h"
#include "engine/picture.h"
#include "engine/style.h"
#include "engine/ui.h"
#include "engine_fixture.h"

#include <SDL_image.h>

namespace velmora {
namespace {

// The process id keeps test runs at the same time apart, and clearing the folder first drops what
// an earlier run may have left. Within one process each test needs its own name, or it would wipe
// the other's files.
std::filesystem::path fresh_dir(const std::string& name) {
    auto d = std::filesystem::temp_directory_path() / ("velmora-engine-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d;
}

// Fills the picture with one raw ARGB value and saves it, making the parent folders first. It
// returns void because ASSERT_EQ needs that; a failed save ends this helper, not the test that
// called it.
void write_png(const std::filesystem::path& file, int w, int h, uint32_t argb) {
    std::filesystem::create_directories(file.parent_path());
    Image img(w, h);
    SDL_FillRect(img.surface(), nullptr, argb);
    ASSERT_EQ(IMG_SavePNG(img.surface(), file.string().c_str()), 0);
}

// Decoders hand pictures over as R,G,B or R,G,B,A bytes (or otherwise);
// every layout must come out as the same ARGB pixels SDL's own converter
// makes, with the opacity told right, also on odd widths and padded rows.
TEST(Image, EveryDecodedLayoutBecomesTheSameArgbPixels) {
    struct Case {
        Uint32 format;
        bool translucent;  // the picture has one pixel below full alpha
        bool opaque;
    };
    const Case cases[] = {{SDL_PIXELFORMAT_RGB24, false, true},   {SDL_PIXELFORMAT_RGBA32, false, true},
                          {SDL_PIXELFORMAT_RGBA32, true, false},  {SDL_PIXELFORMAT_BGR24, false, true},
                          {SDL_PIXELFORMAT_ABGR8888, true, false}, {SDL_PIXELFORMAT_RGB565, false, true}};
    for (const Case& c : cases) {
        const int w = 7, h = 3;
        // A width of 7 makes a three-byte row 21 bytes long, which SDL pads to 24, so a converter
        // that ignores the pitch would go wrong from the second row on.
        SurfacePtr src{SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888)};
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // The single translucent pixel is in the last row, so the opacity check can't
                // settle the answer from the first rows.
                const uint32_t a = c.translucent && x == 5 && y == 2 ? 0x40 : 0xFF;
                static_cast<uint32_t*>(src->pixels)[y * (src->pitch / 4) + x] =
                    (a << 24) | (uint32_t(x * 37) << 16) | (uint32_t(y * 91 + 7) << 8) | uint32_t(200 - x * y * 9);
            }
        }
        SurfacePtr in{SDL_ConvertSurfaceFormat(src.get(), c.format, 0)};
        ASSERT_NE(in, nullptr);
        // The reference is made from the converted surface, not from the first one: RGB565 has
        // already lost low bits, and those can't come back. It must also be made before the move
        // below, which gives the surface to the Image.
        SurfacePtr expected{SDL_ConvertSurfaceFormat(in.get(), SDL_PIXELFORMAT_ARGB8888, 0)};
        const Image img(std::move(in));
        ASSERT_EQ(img.surface()->format->format, SDL_PIXELFORMAT_ARGB8888) << SDL_GetPixelFormatName(c.format);
        EXPECT_EQ(img.is_opaque(), c.opaque) << SDL_GetPixelFormatName(c.format);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                ASSERT_EQ(img.pixel(x, y), static_cast<uint32_t*>(expected->pixels)[y * (expected->pitch / 4) + x])
                    << SDL_GetPixelFormatName(c.format) << " at " << x << "," << y;
            }
        }
    }
}

TEST(AssetStore, FindsListsAndLoadsAndMissesQuietly) {
    const auto root = fresh_dir("assets");
    // The second frame is written first, so the order expected from list_files is by name and not
    // by creation.
    write_png(root / "assets/walk/f_002.png", 4, 2, 0xFF112233);
    write_png(root / "assets/walk/f_001.png", 4, 2, 0x80FF0000);
    std::ofstream(root / "assets/walk/notes.txt") << "not a frame";
    std::filesystem::create_directories(root / "assets/walk/sub.png");  // a folder, not a file
    AssetStore store(root);

    EXPECT_TRUE(store.exists("assets/walk/f_001.png"));
    EXPECT_FALSE(store.exists("assets/walk/f_009.png"));
    EXPECT_FALSE(store.exists("assets/walk/sub.png"));
    EXPECT_FALSE(store.exists(""));
    EXPECT_EQ(store.list_files("assets/walk", ".png"), (std::vector<std::string>{"f_001.png", "f_002.png"}));
    // Without an extension the text file counts too, which makes three; the folder is left out
    // although its name ends in .png.
    EXPECT_EQ(store.list_files("assets/walk").size(), 3u);
    EXPECT_TRUE(store.list_files("assets/nowhere").empty());

    ImagePtr a = store.image("assets/walk/f_002.png");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->size(), (Vec2{4, 2}));
    EXPECT_TRUE(a->is_opaque());
    EXPECT_EQ(store.image("assets/walk/f_002.png"), a);  // shared while in use
    // 0x80FF0000 is red at about half alpha. Red must still read as 1, so loading keeps the colour
    // apart from the alpha instead of multiplying them. A position outside the picture reads as 0
    // rather than failing.
    auto px = store.pixels("assets/walk/f_001.png");
    ASSERT_NE(px, nullptr);
    EXPECT_FALSE(px->is_opaque());
    EXPECT_NEAR(px->color_at(1, 1).r, 1.f, 0.01);
    EXPECT_NEAR(px->color_at(1, 1).a, 0x80 / 255.f, 0.01);
    EXPECT_EQ(px->pixel(-1, 0), 0u);

    EXPECT_EQ(store.image("assets/walk/notes.txt"), nullptr);  // not a picture
    EXPECT_EQ(store.image("assets/none.png"), nullptr);
    EXPECT_EQ(store.read_text("assets/walk/notes.txt"), "not a frame");
    EXPECT_EQ(store.read_text("assets/none.txt"), std::nullopt);
    EXPECT_FALSE(store.font_file().empty());  // a system font when the tree has none
}

TEST(Theme, FileOverridesTheBuiltInLookAndBadPartsAreIgnored) {
    const auto root = fresh_dir("theme");
    write_png(root / "assets/ui/panel_dialog.png", 64, 64, 0xFFF7E7C4);
    // The asset store is shared by the whole process and the theme looks up its textures there, so
    // the old root is kept and put back at the end for the tests that follow.
    const auto old_root = assets().root();
    assets().set_root(root);
    Theme t;
    // These are copies taken before loading, since the file is about to change the same panels and
    // the old look is needed for comparison.
    const StyleBox builtin_hud = t.panel("HudPanel");
    const StyleBox builtin_card = t.panel("InventoryPanel");
    // Loading reports success even though one texture is missing and one colour can't be read: a
    // bad part costs only itself, not the whole file.
    ASSERT_TRUE(t.load_json(R"({
        "panels": {
            "DialogPanel": {"type": "nine_patch", "texture": "assets/ui/panel_dialog.png",
                            "patch": [20, 20, 20, 20], "margins": [30, 26, 30, 26]},
            "InventoryPanel": {"type": "nine_patch", "texture": "assets/ui/missing.png"},
            "HudPanel": {"bg": "#112233CC", "radius": [1, 2, 3, 4], "border_width": 2,
                         "border": "not a colour", "shadow_offset": [0, 5]},
            "Extra": {"bg": "#FFFFFF", "radius": 6}
        },
        "button": {"hover": {"bg": "#010203"}, "font_color": "#FFFFFF", "font_size": 30},
        "progress": {"fill": {"bg": "#00FF00"}}
    })"));
    const StyleBox& dialog = t.panel("DialogPanel");
    EXPECT_EQ(dialog.kind, StyleBox::Kind::nine_patch);
    EXPECT_EQ(dialog.patch, (std::array<float, 4>{20, 20, 20, 20}));
    EXPECT_EQ(dialog.margins, (std::array<float, 4>{30, 26, 30, 26}));
    // A nine-patch whose picture is missing keeps the built-in look.
    EXPECT_EQ(t.panel("InventoryPanel"), builtin_card);
    const StyleBox& hud = t.panel("HudPanel");
    // In eight-digit colours the alpha comes last, so CC is the opacity. The panel is laid over
    // its built-in look field by field: what the file leaves out, such as the margins, stays.
    EXPECT_EQ(hud.bg, Color::rgb8(0x11, 0x22, 0x33, 0xCC));
    EXPECT_EQ(hud.radii, (CornerRadii{1, 2, 3, 4}));
    EXPECT_EQ(hud.border_width, 2);
    EXPECT_EQ(hud.border_color, builtin_hud.border_color);  // the bad colour is skipped
    EXPECT_EQ(hud.shadow_offset, (Vec2{0, 5}));
    EXPECT_EQ(hud.margins, builtin_hud.margins);
    EXPECT_TRUE(t.has_panel("Extra"));
    // An unknown panel name falls back to the look of "Panel".
    EXPECT_EQ(t.panel("NoSuchPanel"), t.panel("Panel"));
    EXPECT_EQ(t.button.hover.bg, Color::rgb8(1, 2, 3));
    EXPECT_EQ(t.button.font_size, 30);
    EXPECT_EQ(t.progress.fill.bg, Color::hex(0x00FF00));

    Theme untouched;
    // A list is valid JSON but not a theme, and the second text doesn't parse. Both are refused
    // and leave the built-in panels as they were.
    EXPECT_FALSE(untouched.load_json("[1, 2]"));
    EXPECT_FALSE(untouched.load_json("{broken"));
    EXPECT_EQ(untouched.panel("DialogPanel"), Theme{}.panel("DialogPanel"));
    EXPECT_FALSE(untouched.load_from_assets());  // no theme file in this tree
    assets().set_root(old_root);
}

TEST(Colors, ParseHexWithOrWithoutAlpha) {
    EXPECT_EQ(Color::parse("#E9B872"), Color::hex(0xE9B872));
    EXPECT_EQ(Color::parse("E9B87280"), Color::rgb8(0xE9, 0xB8, 0x72, 0x80));
    // Only six or eight digits are accepted. "12 456" has the right length, so it is the space
    // that must be refused.
    for (const char* bad : {"", "#", "#12345", "#1234567", "#GGGGGG", "12 456"}) EXPECT_EQ(Color::parse(bad), std::nullopt) << bad;
}

TEST(Particles, ABurstFliesFadesAndFinishes) {
    Ui ui;
    ParticleParams p;
    p.amount = 30;
    p.lifetime = 0.5;
    // With no spread in lifetime all 30 particles end at the same moment, which makes the times
    // below predictable.
    p.lifetime_random = 0;
    auto* e = ui.root().add<ParticleEmitter>(p);
    e->free_when_done = true;
    e->place(Anchor::top_left, {10, 10});
    int finished = 0;
    e->finished.connect_forever([&] { ++finished; });
    // The emitter deletes itself when it finishes, so the plain pointer must not be used after the
    // last update. The reference can still be asked, and turns false once the node is gone.
    NodeRef<Node> ref = e->ref();
    ui.layout();
    e->burst();
    EXPECT_EQ(e->alive(), 30u);
    ui.update(0.25);
    EXPECT_TRUE(e->is_emitting());

    test::Canvas2D c(100, 100);
    c.renderer->begin_frame(1, Color::black());
    // The shift by 50 puts the emitter's corner at (60, 60), inside the canvas, so its particles
    // have room to be seen.
    ui.draw(*c.renderer, Affine::translate({50, 50}));
    EXPECT_GT(c.renderer->draw_calls(), 0);

    // The time adds up to 0.55, just past the lifetime of 0.5. The signal must have come exactly
    // once.
    ui.update(0.3);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(ref);  // freed itself
}

}  // namespace
}  // namespace velmora

namespace velmora {
namespace {

// A picture made from an asset path decodes it only when first needed, so
// a hidden overlay's pictures cost nothing at start.
TEST(LazyPicture, DecodesItsAssetOnlyWhenFirstNeeded) {
    const auto root = std::filesystem::temp_directory_path() / ("velmora-lazy-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    const std::string old_root = assets().root().string();
    assets().set_root(root);
    auto write = [&](uint32_t argb) {
        std::filesystem::create_directories(root / "assets/ui");
        Image img(4, 4);
        SDL_FillRect(img.surface(), nullptr, argb);
        ASSERT_EQ(IMG_SavePNG(img.surface(), (root / "assets/ui/bg.png").string().c_str()), 0);
    };
    write(0xFF112233);
    Ui ui;
    // The string_view picks the constructor that takes an asset path instead of a loaded image.
    // Hiding the node before the first layout matters, as that layout must not decode the file.
    auto* hidden = ui.root().add<Picture>(std::string_view("assets/ui/bg.png"), Fit::cover);
    hidden->place(Anchor::full_rect);
    hidden->hide();
    ui.layout();
    // Changed on disk before it is ever shown: what shows is the new file.
    write(0xFF445566);
    hidden->show();
    ui.layout();
    // Had the file been read during the hidden layout, the pixel would still be 0xFF112233. A path
    // with no file behind it gives a null image.
    ASSERT_NE(hidden->image(), nullptr);
    EXPECT_EQ(hidden->image()->pixel(1, 1), 0xFF445566u);
    Picture missing(std::string_view("assets/ui/none.png"));
    EXPECT_EQ(missing.image(), nullptr);
    assets().set_root(old_root);
    std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace velmora
