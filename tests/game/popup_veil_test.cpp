// The welcome gift's veil over the pet screen, drawn by the software
// renderer with the built asset tree: everything beneath it (the room, the
// needs bars, the puppy, its thought bubble) comes out dimmed by the veil
// alike. The same moment is drawn with the popup's layer hidden and shown,
// and every pixel outside the popup's panel must be the hidden frame's
// pixel darkened by the veil's alpha; a part drawn above the veil, or
// composited after it, keeps its own colours and fails here by name.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/assets.h"
#include "engine/renderer.h"
#include "engine/text.h"
#include "pet_fixture.h"
#include "screens/pet/popup_frame.h"

namespace velmora {
namespace {

class PopupVeilTest : public PetFixture {
protected:
    void SetUp() override {
        PetFixture::SetUp();
        if (!use_built_asset_tree()) GTEST_SKIP() << "needs the built asset tree";
        renderer_.set_direct_surface(surface_.get());
    }
    void TearDown() override {
        leave_built_asset_tree();
        PetFixture::TearDown();
    }
    // The frame as it stands, drawn whole (again while a picture is still
    // shown coarsely, before its smooth copy is made); a copy of its pixels.
    std::vector<uint32_t> drawn() {
        for (int pass = 0; pass < 4; ++pass) {
            renderer_.begin_frame(1, Color::hex(0xF7E7C4));
            ui_.draw(renderer_, Affine{});
            renderer_.end_frame();
            SDL_RenderFlush(sdl_.get());
            if (renderer_.take_provisional().empty()) break;
        }
        std::vector<uint32_t> out(static_cast<std::size_t>(W) * H);
        for (int y = 0; y < H; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch);
            std::copy(row, row + W, out.begin() + static_cast<std::ptrdiff_t>(y) * W);
        }
        return out;
    }

    static constexpr int W = 1280, H = 720;
    SurfacePtr surface_{SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_RGB888)};
    RendererPtr sdl_{SDL_CreateSoftwareRenderer(surface_.get())};
    Renderer renderer_{sdl_.get()};
};

TEST_F(PopupVeilTest, TheGiftsVeilDimsTheRoomTheBarsThePuppyAndItsBubbleAlike) {
    game_->set_field("skip_welcome_bonus_pending", true);
    build();
    frames(60);  // the panel's opening spring is over
    Node* layer = node("skip_welcome_popup");
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(node("popup_panel"), nullptr);

    layer->set_visible(false);
    const std::vector<uint32_t> bare = drawn();
    layer->set_visible(true);
    const std::vector<uint32_t> veiled = drawn();

    // The panel and its drop shadow are the popup's own.
    const Rect g = node("popup_panel")->global_rect();
    const Rect panel{g.x - 32, g.y - 32, g.w + 64, g.h + 64};
    const float keep = 1 - PopupFrame::DIM_ALPHA;
    struct Part {
        std::string name;
        int compared = 0, wrong = 0;
        std::string first;
    };
    std::vector<Part> parts;
    for (const char* name : {"world_background", "needs_bars", "pet_avatar_figure", "thought_bubble"}) {
        parts.emplace_back().name = name;
    }
    for (Part& p : parts) {
        Node* n = node(p.name);
        ASSERT_NE(n, nullptr) << p.name;
        ASSERT_TRUE(n->is_visible_in_tree()) << p.name;
        const Rect r = n->global_rect().intersect({0, 0, W, H});
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.bottom()); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.right()); ++x) {
                if (panel.contains({static_cast<float>(x), static_cast<float>(y)})) continue;
                const uint32_t a = bare[static_cast<std::size_t>(y) * W + x], b = veiled[static_cast<std::size_t>(y) * W + x];
                ++p.compared;
                for (int shift : {16, 8, 0}) {
                    const float want = static_cast<float>((a >> shift) & 0xFF) * keep;
                    const float got = static_cast<float>((b >> shift) & 0xFF);
                    if (std::fabs(got - want) > 2) {
                        if (p.wrong++ == 0) {
                            char at[96];
                            std::snprintf(at, sizeof at, " (first at %d,%d: %06X under the veil, %06X without it)", x, y,
                                          b & 0xFFFFFFu, a & 0xFFFFFFu);
                            p.first = at;
                        }
                        break;
                    }
                }
            }
        }
    }
    for (const Part& p : parts) {
        EXPECT_GT(p.compared, 0) << p.name << " lies wholly under the panel";
        EXPECT_EQ(p.wrong, 0) << p.name << ": " << p.wrong << " of " << p.compared << " pixels not dimmed by the veil" << p.first;
    }
}

}  // namespace
}  // namespace velmora
