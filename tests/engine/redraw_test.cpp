// Redrawing only what changed: for every drawable property of every widget
// kind, the picture after the change drawn the way the window draws it
// (only the changed rectangles, onto the last frame) equals the same frame
// drawn in full, and unchanged frames draw nothing.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <filesystem>
#include <functional>

#include "engine/assets.h"
#include "engine/button.h"
#include "engine/canvas.h"
#include "engine/color_rect.h"
#include "engine/containers.h"
#include "engine/damage.h"
#include "engine/label.h"
#include "engine/painted.h"
#include "engine/particles.h"
#include "engine/picture.h"
#include "engine/picture_button.h"
#include "engine/progress_bar.h"
#include "engine/rich_text.h"
#include "engine/text_input.h"
#include "engine_fixture.h"

namespace velmora {
namespace {

using test::Canvas2D;

// The scene's viewport, the canvases compared and the pixel copy share these sizes. pixels() reads
// W words from each of H rows, so a canvas handed to it must be at least this large. Being
// constexpr, they go into the float fields of a braced rectangle without a cast, which the plain
// int height in two_colour can't do.
constexpr int W = 320, H = 200;
// The window frames and the full picture both clear to this colour. If the two differed, the bare
// background would count as wrong pixels in the comparison.
const Color CLEAR = Color::hex(0xF7E7C4);

// Copies the surface into a tight array of W * H values, 64000 here, with pixel (x, y) at y * W +
// x. Dropping the padding at the row ends lets two canvases be compared entry by entry. It takes
// four bytes per pixel for granted.
std::vector<uint32_t> pixels(const Canvas2D& c) {
    std::vector<uint32_t> out;
    for (int y = 0; y < H; ++y) {
        // The pitch counts bytes and may exceed W * 4, so the step to row y is made on a byte
        // pointer before the cast to 32-bit pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(c.surface->pixels) + y * c.surface->pitch);
        out.insert(out.end(), row, row + W);
    }
    return out;
}

// A picture of two halves, so region, fit and mirror all show.
ImagePtr two_colour(uint32_t left, uint32_t right, int w = 24, int h = 16) {
    // Makes a new image at each call, so a case that passes a second one to set_image changes the
    // pointer as well as the pixels. At the default 24 × 16 the colours meet at x = 12.
    auto img = std::make_shared<Image>(w, h);
    Canvas cv(*img);
    cv.fill_rect({0, 0, w / 2.f, static_cast<float>(h)}, Color::hex(left));
    cv.fill_rect({w / 2.f, 0, w / 2.f, static_cast<float>(h)}, Color::hex(right));
    img->touch();
    return img;
}

// A nine-patch's picture, written where the asset store looks while the
// cases run.
constexpr const char* PATCH_PICTURE = "assets/ui/redraw_patch.png";

// Returns the folder to use as the asset root, so that PATCH_PICTURE resolves beneath it. An
// existing folder from an earlier run is no obstacle, and the picture is written again.
std::filesystem::path patch_root() {
    const auto root = std::filesystem::path(testing::TempDir()) / "velmora-redraw-patch";
    std::filesystem::create_directories(root / "assets/ui");
    Image img(18, 18);
    Canvas cv(img);
    cv.fill_rect({0, 0, 18, 18}, Color::hex(0x4A3B2A));
    // The light middle spans 5 to 13 while the nine-patch case cuts at 6 and 12. A corner piece
    // thus holds five dark pixels and one light one, and the centre piece is light throughout, so
    // misplaced or wrongly stretched pieces show.
    cv.fill_rect({5, 5, 8, 8}, Color::hex(0xFBF0D9));
    IMG_SavePNG(img.surface(), (root / PATCH_PICTURE).string().c_str());
    return root;
}

// A case runs in two steps so that a frame can be drawn between them: build sets up the scene, and
// the function it returns makes the change. That function holds bare pointers to widgets in the
// Ui, or a reference to the Ui itself, so it must run while that Ui is alive.
struct Case {
    // Put into the trace of a failure, which is how to tell the cases apart in one long test.
    const char* what;
    // Builds the widget under the root and gives back the change.
    std::function<std::function<void()>(Ui&)> build;
};


// Nothing is built here; the scenes come to life when the test calls build. The helpers below may
// capture the list by reference because they run before the return, but the stored functions
// outlive this call and so capture their arguments by value.
std::vector<Case> cases() {
    std::vector<Case> c;
    auto rect_case = [&](const char* what, std::function<void(ColorRect*)> change) {
        c.push_back({what, [change](Ui& ui) -> std::function<void()> {
                         auto* holder = ui.root().add<Node>("holder");
                         holder->set_rect({20, 20, 120, 80});
                         auto* r = holder->add<ColorRect>(Color::hex(0x5B8C7B));
                         r->set_rect({10, 10, 60, 40});
                         // This sibling is added after the box and partly covers it. On screen the
                         // box spans 30..90 × 30..70 and the sibling 60..120 × 50..90, so they
                         // share 60..90 × 50..70. Without that overlap the z index and move to
                         // front cases would change no pixel.
                         holder->add<ColorRect>(Color::hex(0xD98C7A))->set_rect({40, 30, 60, 40});
                         return [r, change] { change(r); };
                     }});
    };
    // The node's own looks, on a plain box.
    rect_case("position", [](ColorRect* r) { r->set_position({30, 5}); });
    rect_case("size", [](ColorRect* r) { r->set_size({80, 30}); });
    rect_case("scale", [](ColorRect* r) { r->set_scale({1.3f, 0.8f}); });
    rect_case("rotation", [](ColorRect* r) { r->set_rotation(0.3f); });
    // A pivot has nothing to act on while the box is neither turned nor scaled, so the change
    // turns it first.
    rect_case("pivot", [](ColorRect* r) {
        r->set_rotation(0.3f);
        r->set_pivot({60, 40});
    });
    // A box of one colour mirrored about its own middle looks the same. Halving the width as well
    // keeps the change visible, which the test demands.
    rect_case("mirror", [](ColorRect* r) {
        r->set_scale({0.5f, 1});
        r->set_mirror(true);
    });
    rect_case("tint", [](ColorRect* r) { r->set_tint({0.5f, 1, 1, 1}); });
    rect_case("opacity", [](ColorRect* r) { r->set_opacity(0.4f); });
    rect_case("z index", [](ColorRect* r) { r->set_z_index(5); });
    rect_case("move to front", [](ColorRect* r) { r->move_to_front(); });
    rect_case("hidden", [](ColorRect* r) { r->hide(); });
    // The node leaves the tree in the update that settle() runs, before the next draw. The place
    // it covered must then be painted over, though no node is left there to report it.
    rect_case("freed", [](ColorRect* r) { r->queue_free(); });
    // The colour is assigned straight to the member, with no setter and no redraw() call here, so
    // the drawing side has to notice the new value by itself. Many of the cases below work the
    // same way.
    rect_case("colour", [](ColorRect* r) { r->color = Color::hex(0x202020); });
    rect_case("box", [](ColorRect* r) { r->box = StyleBox::flat(Color::hex(0x202020), 8); });
    // The fill keeps its old colour, so what shows is the shadow, which falls outside the box's
    // own rectangle. Damage taken from the rectangle alone would miss it.
    rect_case("box shadow", [](ColorRect* r) {
        r->box = StyleBox::flat(Color::hex(0x5B8C7B), 0).with_shadow({0, 0, 0, 0.5f}, 6, {4, 6});
    });
    rect_case("box border", [](ColorRect* r) { r->box = StyleBox::flat(Color::hex(0x5B8C7B), 4).with_border(3, Color::black()); });
    // At its first size of 120 × 80 the holder contains both children whole, and clipping would
    // cut nothing. Shrunk to 60 × 40, it leaves 10..60 × 10..40 of the box and 40..60 × 30..40 of
    // the sibling.
    rect_case("clip contents", [](ColorRect* r) {
        r->parent()->set_size({60, 40});
        r->parent()->clip_contents = true;
    });
    rect_case("new child", [](ColorRect* r) { r->add<ColorRect>(Color::black())->set_rect({5, 5, 10, 10}); });

    // What did not change but overlaps a change is drawn again whole, in
    // order, under the same clips: a nine-patch or a turned fill beneath, a
    // stretched part of a picture cut by the damage, a veil above; and a
    // cached subtree that fades is a change of its own.
    auto overlap_case = [&](const char* what, std::function<void(Node*)> scene) {
        c.push_back({what, [scene](Ui& ui) -> std::function<void()> {
                         auto* holder = ui.root().add<Node>("holder");
                         holder->set_rect({0, 0, W, H});
                         // The scene goes in before the small box, so its nodes lie beneath unless
                         // they raise their z index. Just the 10 × 10 square at (70, 60) changes,
                         // and the rest of the scene serves to be redrawn correctly inside it.
                         scene(holder);
                         auto* small = holder->add<ColorRect>(Color::hex(0x5B8C7B));
                         small->set_rect({70, 60, 10, 10});
                         return [small] { small->color = Color::hex(0xD98C7A); };
                     }});
    };
    overlap_case("over a nine-patch box", [](Node* h) {
        auto* panel = h->add<ColorRect>(Color::white());
        StyleBox patch;
        patch.kind = StyleBox::Kind::nine_patch;
        // A path relative to the asset root, so this scene depends on the test having set the root
        // to patch_root() before it is drawn.
        patch.texture = PATCH_PICTURE;
        patch.patch = {6, 6, 6, 6};
        panel->box = patch;
        panel->set_rect({30, 30, 120, 70});
        h->add<ColorRect>(Color::hex(0xE9B872))->set_rect({60, 50, 80, 40});
        h->add<ColorRect>(Color::hex(0x2060C0))->set_rect({250, 150, 20, 20});  // far from the change
    });
    overlap_case("over a turned fill", [](Node* h) {
        auto* turned = h->add<ColorRect>(Color::hex(0x2060C0));
        turned->set_rect({30, 30, 100, 60});
        turned->set_rotation(0.2f);
        h->add<ColorRect>(Color::hex(0xE9B872))->set_rect({60, 50, 80, 40});
        h->add<ColorRect>(Color::hex(0x2060C0))->set_rect({250, 150, 20, 20});
    });
    overlap_case("over a stretched part of a picture", [](Node* h) {
        auto* p = h->add<Picture>(two_colour(0xE9B872, 0x2060C0), Fit::stretch);
        // Fifteen source columns stretch over 150 pixels, ten each. The damage at x 70..80
        // therefore maps to source column 3 + 50 / 10 = 8, and the colours meet at 20 + 9 * 10 =
        // 110. A partial redraw must keep this mapping and not stretch the region anew into the
        // damaged square.
        p->region = {3, 2, 15, 11};
        p->set_rect({20, 20, 150, 90});
    });
    overlap_case("under a veil", [](Node* h) {
        // Being see-through, the veil must be blended once over freshly drawn content. Blended
        // again onto the last frame's pixels it would darken them further. Its z index keeps it
        // above the small box, which is added later.
        auto* veil = h->add<ColorRect>(Color{0.1f, 0.1f, 0.1f, 0.4f});
        veil->set_rect({0, 0, W, H});
        veil->set_z_index(10);
        h->add<Label>("Привет", 18)->set_rect({60, 55, 100, 30});
    });
    c.push_back({"cached subtree faded", [](Ui& ui) -> std::function<void()> {
                     auto* page = ui.root().add<ColorRect>(Color::hex(0xFBF0D9));
                     page->set_rect({20, 10, 120, 90});
                     page->cache_as_image = true;
                     page->add<ColorRect>(Color::hex(0x5B8C7B))->set_rect({10, 10, 40, 30});
                     return [page] { page->set_opacity(0.5f); };
                 }});

    auto label_case = [&](const char* what, std::function<void(Label*)> change) {
        c.push_back({what, [change](Ui& ui) -> std::function<void()> {
                         auto* l = ui.root().add<Label>("Привет, мир", 20, Color::hex(0x4A3B2A));
                         l->set_rect({20, 20, 200, 60});
                         return [l, change] { change(l); };
                     }});
    };
    label_case("label text", [](Label* l) { l->set_text("Пока"); });
    label_case("label colour", [](Label* l) { l->set_color(Color::hex(0xD98C7A)); });
    label_case("label font size", [](Label* l) { l->set_font_size(26); });
    label_case("label bold", [](Label* l) { l->set_font({20, true, false}); });
    label_case("label oblique", [](Label* l) { l->set_font({20, false, true}); });
    // The spans spell the same text as before, so the difference comes from the styling of the
    // second word and not from new letters.
    label_case("label spans", [](Label* l) {
        l->set_spans({TextSpan{"Привет, ", {}, false}, TextSpan{"мир", Color::hex(0x2060C0), true}});
    });
    // The box is narrowed along with the switch so that wrapping has a line to break.
    label_case("label wrap", [](Label* l) {
        l->set_size({60, 60});
        l->set_wrap(true);
    });
    label_case("label h align", [](Label* l) { l->h_align = Align::end; });
    label_case("label v align", [](Label* l) { l->v_align = Align::begin; });
    label_case("label clip", [](Label* l) {
        l->set_size({50, 60});
        l->clip = true;
    });
    label_case("label shadow colour", [](Label* l) { l->shadow_color = Color{0, 0, 0, 0.6f}; });
    // The offset shows just when there is a shadow to move, so the colour is set too.
    label_case("label shadow offset", [](Label* l) {
        l->shadow_color = Color{0, 0, 0, 0.6f};
        l->shadow_offset = {4, 4};
    });
    c.push_back({"rich text markup", [](Ui& ui) -> std::function<void()> {
                     auto* l = ui.root().add<RichText>("Hello [color=#5B8C7B]friend[/color]", 20);
                     l->set_rect({20, 20, 220, 40});
                     return [l] { l->set_markup("Hello [color=#D98C7A]friend[/color]"); };
                 }});

    // The 24 × 16 image has the shape 3:2 and its box 2:1. Contain gives 72 × 48 and leaves 24
    // pixels of width bare, stretch fills 96 × 48, and cover scales to 96 × 64 and cuts the
    // height. The fit cases rely on this mismatch to show.
    auto picture_case = [&](const char* what, std::function<void(Picture*)> change) {
        c.push_back({what, [change](Ui& ui) -> std::function<void()> {
                         auto* p = ui.root().add<Picture>(two_colour(0xE9B872, 0x2060C0), Fit::contain);
                         p->set_rect({20, 20, 96, 48});
                         return [p, change] { change(p); };
                     }});
    };
    picture_case("picture image", [](Picture* p) { p->set_image(two_colour(0x202020, 0xFFFFFF)); });
    picture_case("picture pixels", [](Picture* p) {
        // Writes into the very image the widget holds, so the pointer stays the same and touch()
        // is what marks the new pixels. The cast is allowed because two_colour creates the image
        // as a non-const object.
        auto* img = const_cast<Image*>(p->image().get());
        Canvas cv(*img);
        cv.fill_rect({0, 0, 6, 6}, Color::black());
        img->touch();
    });
    picture_case("picture region", [](Picture* p) { p->region = {0, 0, 12, 16}; });
    picture_case("picture fit", [](Picture* p) { p->fit = Fit::stretch; });
    picture_case("picture cover", [](Picture* p) { p->fit = Fit::cover; });
    picture_case("picture size", [](Picture* p) { p->set_size({120, 90}); });

    // A full-screen opaque frame of a clip hides everything beneath it, so
    // the window draws nothing there (nor the clear); the next frame shows
    // over it. A frame a pixel short of the screen, one under a clip and one
    // with see-through pixels still show what lies beneath.
    auto frame_case = [&](const char* what, Rect place, bool clipped, uint32_t alpha) {
        c.push_back({what, [place, clipped, alpha](Ui& ui) -> std::function<void()> {
                         auto* holder = ui.root().add<Node>("holder");
                         holder->set_rect({0, 0, W, H});
                         holder->add<ColorRect>(Color::hex(0x5B8C7B))->set_rect({0, 0, 40, H});
                         holder->add<Label>("Привет", 18)->set_rect({W - 100, H - 40, 100, 30});
                         Node* parent = holder;
                         if (clipped) {
                             parent = holder->add<Node>("clip");
                             // The clip ends 30 pixels before the right edge, at x = 290, while
                             // the label beneath spans 220..320. Its right end stays visible, so a
                             // frame as large as the screen must not be taken to hide everything.
                             parent->set_rect({0, 0, W - 30, H});
                             parent->clip_contents = true;
                         }
                         auto frame_of = [alpha](uint32_t left, uint32_t right) {
                             auto img = std::make_shared<Image>(W, H);
                             Canvas cv(*img);
                             cv.fill_rect({0, 0, W / 2.f, H}, Color::hex(left).with_alpha(alpha / 255.f));
                             cv.fill_rect({W / 2.f, 0, W / 2.f, H}, Color::hex(right).with_alpha(alpha / 255.f));
                             img->touch();
                             return ImagePtr{img};
                         };
                         auto* frame = parent->add<Picture>(frame_of(0xE9B872, 0x2060C0), Fit::stretch);
                         frame->set_rect(place);
                         holder->add<ColorRect>(Color::hex(0xD98C7A))->set_rect({60, 60, 30, 20});  // a button above
                         // Painted while the scene is built and kept by the returned function, so
                         // the change itself is a bare swap of images, like one step of a clip.
                         ImagePtr next = frame_of(0x202020, 0xFBF0D9);
                         return [frame, next] { frame->set_image(next); };
                     }});
    };
    frame_case("full-screen frame, the next one", {0, 0, W, H}, false, 255);
    frame_case("frame a pixel short of the screen", {0, 0, W - 1, H}, false, 255);
    frame_case("full-screen frame under a clip", {0, 0, W, H}, true, 255);
    frame_case("full-screen frame with see-through pixels", {0, 0, W, H}, false, 200);

    auto button_case = [&](const char* what, bool hovered, std::function<void(Button*)> change) {
        c.push_back({what, [change, hovered](Ui& ui) -> std::function<void()> {
                         auto* b = ui.root().add<Button>("Дальше");
                         b->look.normal = StyleBox::flat(Color::hex(0x5B8C7B), 8);
                         b->look.hover = StyleBox::flat(Color::hex(0x6B9C8B), 8);
                         b->set_rect({20, 20, 160, 56});
                         // The pointer goes to the middle of the button during the build, so the
                         // first frame already has the hover look. Otherwise a change to the hover
                         // style would alter nothing visible and the test would fail.
                         if (hovered) ui.pointer_move({100, 48});
                         return [b, change] { change(b); };
                     }});
    };
    button_case("button label", false, [](Button* b) { b->set_label("Назад"); });
    button_case("button normal style", false, [](Button* b) { b->look.normal = StyleBox::flat(Color::hex(0xD98C7A), 8); });
    button_case("button hover style", true, [](Button* b) { b->look.hover = StyleBox::flat(Color::hex(0xD98C7A), 8); });
    button_case("button font colour", false, [](Button* b) { b->look.font_color = Color::hex(0x202020); });
    button_case("button font colour on hover", true, [](Button* b) { b->font_color_hover = Color::hex(0x202020); });
    button_case("button font size", false, [](Button* b) { b->look.font_size = 26; });
    button_case("button bold", false, [](Button* b) { b->bold = false; });
    button_case("button disabled", false, [](Button* b) { b->set_disabled(true); });
    button_case("button hovered", false, [](Button* b) { b->ui()->pointer_move({100, 48}); });

    auto picture_button_case = [&](const char* what, bool hovered, std::function<void(PictureButton*)> change) {
        c.push_back({what, [change, hovered](Ui& ui) -> std::function<void()> {
                         auto* b = ui.root().add<PictureButton>(two_colour(0xE9B872, 0x2060C0));
                         b->set_rect({20, 20, 120, 64});
                         if (hovered) ui.pointer_move({60, 50});
                         return [b, change] { change(b); };
                     }});
    };
    picture_button_case("picture button image", false, [](PictureButton* b) { b->set_image(two_colour(0x202020, 0xFFFFFF)); });
    picture_button_case("picture button hover image", true, [](PictureButton* b) { b->hover_image = two_colour(0x202020, 0xFFFFFF); });
    picture_button_case("picture button tint", false, [](PictureButton* b) { b->tint_normal = {0.5f, 0.5f, 1, 1}; });
    picture_button_case("picture button hover tint", true, [](PictureButton* b) { b->tint_hover = {1.3f, 1.3f, 1.3f, 1}; });
    // The disabled tint applies to a disabled button, so both are set in the one change.
    picture_button_case("picture button disabled tint", false, [](PictureButton* b) {
        b->set_disabled(true);
        b->tint_disabled = {0.2f, 0.2f, 0.2f, 1};
    });
    picture_button_case("picture button background", false,
                        [](PictureButton* b) { b->background = StyleBox::flat(Color::hex(0x202020), 6); });
    picture_button_case("picture button caption", true, [](PictureButton* b) { b->hover_caption = "Корм"; });
    // The caption size needs a caption to act on, and the caption needs the pointer over the
    // button, hence the hovered flag.
    picture_button_case("picture button caption size", true, [](PictureButton* b) {
        b->hover_caption = "Корм";
        b->caption_size = 24;
    });

    auto bar_case = [&](const char* what, std::function<void(ProgressBar*)> change) {
        c.push_back({what, [change](Ui& ui) -> std::function<void()> {
                         auto* b = ui.root().add<ProgressBar>();
                         b->set_value(30);
                         b->set_rect({20, 20, 200, 28});
                         return [b, change] { change(b); };
                     }});
    };
    bar_case("bar value", [](ProgressBar* b) { b->set_value(70); });
    bar_case("bar range", [](ProgressBar* b) { b->max_value = 50; });
    bar_case("bar track", [](ProgressBar* b) { b->track = StyleBox::flat(Color::hex(0x202020), 4); });
    bar_case("bar fill", [](ProgressBar* b) { b->fill = StyleBox::flat(Color::hex(0x2060C0), 4); });
    bar_case("bar percentage", [](ProgressBar* b) { b->show_percentage = true; });
    // The number is switched on first, since the colour of a hidden text would change no pixel.
    bar_case("bar percentage colour", [](ProgressBar* b) {
        b->show_percentage = true;
        b->font_color = Color::hex(0xFFFFFF);
    });

    auto input_case = [&](const char* what, std::function<void(TextInput*)> change) {
        c.push_back({what, [change](Ui& ui) -> std::function<void()> {
                         auto* t = ui.root().add<TextInput>("Имя");
                         t->set_rect({20, 20, 220, 48});
                         return [t, change] { change(t); };
                     }});
    };
    input_case("input text", [](TextInput* t) { t->set_text("Бобик"); });
    input_case("input placeholder", [](TextInput* t) { t->placeholder = "Кличка"; });
    input_case("input placeholder colour", [](TextInput* t) { t->placeholder_color = Color::hex(0x2060C0); });
    // An empty field shows its placeholder, which has a colour of its own, so the font colour
    // needs some text to show.
    input_case("input font colour", [](TextInput* t) {
        t->set_text("Бобик");
        t->font_color = Color::hex(0x2060C0);
    });
    input_case("input font", [](TextInput* t) { t->font = {28, true, false}; });
    input_case("input look", [](TextInput* t) { t->look.normal = StyleBox::flat(Color::hex(0x202020), 4); });
    input_case("input focus", [](TextInput* t) { t->ui()->set_focus(t); });

    c.push_back({"panel style", [](Ui& ui) -> std::function<void()> {
                     auto* p = ui.root().add<Panel>(StyleBox::flat(Color::hex(0x5B8C7B), 10));
                     p->set_rect({20, 20, 160, 100});
                     return [p] { p->set_style(StyleBox::flat(Color::hex(0xD98C7A), 20).with_border(2, Color::black())); };
                 }});
    c.push_back({"scrolled", [](Ui& ui) -> std::function<void()> {
                     auto* s = ui.root().add<ScrollArea>();
                     s->set_rect({20, 20, 160, 100});
                     auto* col = s->add<VBox>(4);
                     // Eight rows of 30 with gaps of 4 come to 268, against a view of 100, so
                     // there is room to scroll. The alternating colours make the movement visible.
                     for (int i = 0; i < 8; ++i) col->add<ColorRect>(Color::hex(i % 2 ? 0x5B8C7B : 0xD98C7A))->set_min_size({0, 30});
                     return [&ui] { ui.pointer_wheel({60, 60}, -2); };
                 }});
    c.push_back({"painted", [](Ui& ui) -> std::function<void()> {
                     // The painter and the change share this one colour. Altering it touches no
                     // property of the node, so the redraw() call has to announce the change.
                     auto colour = std::make_shared<Color>(Color::hex(0x5B8C7B));
                     auto* p = ui.root().add<Painted>([colour](Canvas& cv, Vec2 s) { cv.fill_circle(s / 2, s.y / 2, *colour); });
                     p->set_rect({20, 20, 80, 80});
                     return [p, colour] {
                         *colour = Color::hex(0xD98C7A);
                         p->redraw();
                     };
                 }});
    c.push_back({"particles", [](Ui& ui) -> std::function<void()> {
                     ParticleParams params;
                     params.amount = 12;
                     auto* e = ui.root().add<ParticleEmitter>(params);
                     // The emitter's own rectangle is empty, while its particles spread around it.
                     // The changed area has to come from the particles and not from the node's
                     // size.
                     e->set_rect({150, 100, 0, 0});
                     return [e] {
                         e->burst();
                         e->process(0.1);
                     };
                 }});
    return c;
}

// Draws a frame the way the window does, again while something was drawn
// as a stand-in (as the next frames would).
std::vector<SDL_Rect> window_frame(Redrawer& rd, Ui& ui, Canvas2D& target, bool full = false) {
    // The target must still hold the last frame drawn through the same Redrawer, since a partial
    // draw leaves the other pixels as they were. The returned rectangles are those of this first
    // pass; the later ones are dropped.
    std::vector<SDL_Rect> first = rd.draw(ui, *target.renderer, 1, W, H, CLEAR, full);
    // The work is done in the condition: up to three further partial draws, stopping at the first
    // that has nothing left to draw.
    for (int i = 0; i < 3 && !rd.draw(ui, *target.renderer, 1, W, H, CLEAR, false).empty(); ++i) {
    }
    return first;
}

// Draws the same Ui onto a new canvas without a Redrawer, so nothing left over from the window can
// leak into the expected picture.
std::vector<uint32_t> full_picture(Ui& ui) {
    Canvas2D fresh(W, H);
    for (int i = 0; i < 2; ++i) {  // the second time with every smooth copy ready
        fresh.renderer->begin_frame(1, CLEAR);
        ui.draw(*fresh.renderer, Affine{});
        fresh.renderer->end_frame();
    }
    return pixels(fresh);
}

// Brings the Ui to rest before a draw. The update takes away nodes queued for freeing, and its
// zero step lets no time pass. Layout is repeated so that a pass which depends on the one before
// has its final input; anything still moving between two draws would look like a redraw error.
void settle(Ui& ui) {
    ui.update(0);
    for (int i = 0; i < 3; ++i) ui.layout();
}

TEST(Redraw, EveryDrawablePropertyRedrawsWhatItChangesAndNothingElse) {
    // The asset store is shared with other tests, so its root is put back at the end. The checks
    // in the loop are EXPECTs, which carry on after a failure, so the last line is still reached.
    const auto old_root = assets().root();
    assets().set_root(patch_root());
    for (const Case& k : cases()) {
        SCOPED_TRACE(k.what);
        Ui ui;
        ui.set_viewport({W, H});
        const auto change = k.build(ui);
        settle(ui);
        Canvas2D window(W, H);
        Redrawer rd;
        window_frame(rd, ui, window, true);
        const std::vector<uint32_t> before = pixels(window);
        // Nothing changed: nothing is drawn.
        EXPECT_TRUE(rd.draw(ui, *window.renderer, 1, W, H, CLEAR, false).empty());

        // The Ui is settled once and then drawn twice, first in part onto the old window and then
        // in full. No update may come between the two draws, or they would show different states.
        change();
        settle(ui);
        window_frame(rd, ui, window);
        const std::vector<uint32_t> expected = full_picture(ui);
        // Guards the case itself: a change that can't be seen would pass the comparison below even
        // if nothing had been redrawn.
        EXPECT_TRUE(expected != before) << "the change shows";
        const std::vector<uint32_t> got = pixels(window);
        // Counting the differing pixels gives one short number on failure in place of two lists of
        // 64000 values.
        int wrong = 0;
        for (std::size_t i = 0; i < got.size(); ++i) wrong += got[i] != expected[i];
        EXPECT_EQ(wrong, 0) << "pixels differ from a full redraw";
    }
    assets().set_root(old_root);
}

TEST(Redraw, OnlyTheChangedRectanglesAreDrawn) {
    Ui ui;
    ui.set_viewport({W, H});
    auto* a = ui.root().add<ColorRect>(Color::hex(0x5B8C7B));
    a->set_rect({10, 10, 20, 20});
    auto* b = ui.root().add<ColorRect>(Color::hex(0xD98C7A));
    b->set_rect({280, 160, 20, 20});
    // Lies between the two boxes and does not change. It overlaps neither, so one rectangle
    // joining both changes would take it in for no reason.
    ui.root().add<Label>("Привет", 18)->set_rect({100, 80, 120, 30});
    settle(ui);
    Canvas2D window(W, H);
    Redrawer rd;
    window_frame(rd, ui, window, true);
    // Two small changes far apart: two small rectangles, not the screen.
    a->set_opacity(0.5f);
    // The move damages both the old and the new place, together 270..300 × 160..180.
    b->set_position({270, 160});
    settle(ui);
    const std::vector<SDL_Rect> drawn = rd.draw(ui, *window.renderer, 1, W, H, CLEAR, false);
    ASSERT_EQ(drawn.size(), 2u);
    // The two changes need about 20 × 20 + 30 × 20 = 1000 pixels. The limit of 2000 leaves room
    // for some margin around them and is still far below the 64000 of the whole screen.
    int area = 0;
    for (const SDL_Rect& r : drawn) area += r.w * r.h;
    EXPECT_LT(area, 2000);
}

}  // namespace
}  // namespace velmora
