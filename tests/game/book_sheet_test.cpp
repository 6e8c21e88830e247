// The care book's sheets: a picture is made once per key and copied after,
// the least recently shown one goes first and never the one shown, a new
// size or scale lets every picture go, pictures made ahead come one per
// frame, and what reaches the screen is the source's own pixels.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/renderer.h"
#include "engine/sdl_handles.h"
#include "engine/ui.h"
#include "screens/book/book_sheet.h"

namespace velmora {
namespace {

// A source that fills its box with one colour and counts its draws.
struct Swatch : Node {
    explicit Swatch(Color c) : color(c) {}
    Color color;
    mutable int draws = 0;
    void draw(const Painter& p) const override {
        ++draws;
        p.rect({0, 0, size().x, size().y}, color);
    }
};

struct SheetScene {
    SurfacePtr surface{SDL_CreateRGBSurfaceWithFormat(0, 320, 200, 32, SDL_PIXELFORMAT_ARGB8888)};
    RendererPtr sdl{SDL_CreateSoftwareRenderer(surface.get())};
    Renderer renderer{sdl.get()};
    Ui ui;
    BookSheet* sheet = nullptr;
    Swatch red{Color::hex(0xD02020)}, green{Color::hex(0x20B040)}, blue{Color::hex(0x2040D0)};

    explicit SheetScene(std::size_t keep) {
        renderer.set_direct_surface(surface.get());
        ui.set_viewport({320, 200});
        sheet = ui.root().add<BookSheet>("sheet", keep);
        sheet->set_rect({10, 10, 100, 60});
        for (Swatch* s : {&red, &green, &blue}) s->set_size({100, 60});
        ui.layout();
    }
    void draw(float scale = 1) {
        renderer.begin_frame(scale, Color::white());
        ui.draw(renderer, Affine::scale({scale, scale}));
        renderer.end_frame();
    }
    uint32_t at(int x, int y) const {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
        return row[x] & 0xFFFFFF;
    }
};

TEST(BookSheet, EachPictureIsMadeOnceAndCopiedAfter) {
    SheetScene s(3);
    s.sheet->show("red", &s.red);
    s.draw();
    s.draw();
    EXPECT_EQ(s.sheet->renders(), 1u);
    EXPECT_EQ(s.red.draws, 1);
    EXPECT_EQ(s.at(50, 40), 0xD02020u);
    EXPECT_EQ(s.at(5, 5), 0xFFFFFFu) << "only the sheet's box";
    s.sheet->show("green", &s.green);
    s.draw();
    EXPECT_EQ(s.at(50, 40), 0x20B040u);
    s.sheet->show("red", &s.red);
    s.draw();
    EXPECT_EQ(s.at(50, 40), 0xD02020u) << "the kept picture";
    EXPECT_EQ(s.sheet->renders(), 2u);
    EXPECT_EQ(s.red.draws, 1);
    // The key names what the picture shows: a changed source under a kept
    // key shows the old picture until the sheet forgets.
    s.red.color = Color::hex(0x101010);
    s.draw();
    EXPECT_EQ(s.at(50, 40), 0xD02020u);
    s.sheet->forget();
    s.draw();
    EXPECT_EQ(s.at(50, 40), 0x101010u);
}

TEST(BookSheet, TheLeastRecentlyShownGoesFirstNeverTheShownOne) {
    SheetScene s(2);
    s.sheet->show("red", &s.red);
    s.draw();
    s.sheet->show("green", &s.green);
    s.draw();
    s.sheet->show("red", &s.red);
    s.draw();  // red is now the more recent
    s.sheet->show("blue", &s.blue);
    s.draw();  // green goes
    EXPECT_TRUE(s.sheet->has("red"));
    EXPECT_FALSE(s.sheet->has("green"));
    EXPECT_TRUE(s.sheet->has("blue"));
    EXPECT_EQ(s.sheet->kept(), 2u);
    EXPECT_EQ(s.sheet->renders(), 3u);

    // With room for one only, the shown picture stays and nothing is made ahead.
    SheetScene one(1);
    one.sheet->make_ahead({{"green", &one.green}});
    one.sheet->show("red", &one.red);
    for (int i = 0; i < 3; ++i) one.draw();
    EXPECT_TRUE(one.sheet->has("red"));
    EXPECT_EQ(one.sheet->renders(), 1u);
    EXPECT_EQ(one.at(50, 40), 0xD02020u);
}

TEST(BookSheet, PicturesAheadComeOnePerFrameAfterTheShownOne) {
    SheetScene s(3);
    s.sheet->make_ahead({{"red", &s.red}, {"green", &s.green}, {"blue", &s.blue}});
    s.sheet->show("blue", &s.blue);
    s.draw();
    EXPECT_EQ(s.sheet->renders(), 1u) << "the shown one alone in its frame";
    s.draw();
    EXPECT_TRUE(s.sheet->has("red"));
    EXPECT_FALSE(s.sheet->has("green"));
    s.draw();
    EXPECT_TRUE(s.sheet->has("green"));
    s.draw();
    EXPECT_EQ(s.sheet->renders(), 3u);
    s.sheet->show("green", &s.green);
    s.draw();
    EXPECT_EQ(s.sheet->renders(), 3u);
    EXPECT_EQ(s.at(50, 40), 0x20B040u);
    EXPECT_EQ(s.green.draws, 1);
}

TEST(BookSheet, ANewSizeOrScaleMakesThePictureAgainAtThePixelsShown) {
    SheetScene s(3);
    s.sheet->show("red", &s.red);
    s.draw();
    s.sheet->show("green", &s.green);
    s.draw();
    // Twice the pixels per unit: the sheet covers 20..220 × 20..140 pixels.
    s.draw(2);
    EXPECT_EQ(s.sheet->renders(), 3u);
    EXPECT_EQ(s.sheet->kept(), 1u) << "the other scale's pictures are gone";
    EXPECT_EQ(s.at(215, 135), 0x20B040u);
    EXPECT_EQ(s.at(225, 135), 0xFFFFFFu);
    s.sheet->set_size({50, 30});
    s.green.set_size({50, 30});
    s.draw(2);
    EXPECT_EQ(s.sheet->renders(), 4u);
    EXPECT_EQ(s.at(115, 75), 0x20B040u);
    EXPECT_EQ(s.at(125, 75), 0xFFFFFFu);
}

TEST(BookSheet, NothingIsKeptForASourceWithoutASize) {
    SheetScene s(3);
    Swatch empty{Color::black()};
    s.sheet->show("empty", &empty);
    s.draw();
    EXPECT_EQ(s.sheet->renders(), 0u);
    EXPECT_FALSE(s.sheet->has("empty"));
    empty.set_size({100, 60});
    s.draw();
    EXPECT_TRUE(s.sheet->has("empty"));
    EXPECT_EQ(s.at(50, 40), 0x000000u);
}

}  // namespace
}  // namespace velmora
