// The care book: the open book's page-flip frames and the chapters that the
// book shows as pictures, each a drawn page of advice in Russian and English.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dog.h"
#include "props.h"
#include "registry.h"

namespace velmora::art {

namespace {

// Drawing units for the flip frames. The spine sits at x = 640, half of BOOK_W, and is written as
// a plain number throughout open_book, page_shape and book_frame, so a new BOOK_W means changing
// those numbers too.
constexpr int BOOK_W = 1280, BOOK_H = 720;
// Frames count from 1. An even number matters: no frame then lands on exactly a quarter turn,
// where the turning page would shrink to a line and its gradient would have no length.
constexpr int FLIP_FRAMES = 12;
// Handed to the registry's downscale for every picture of this module, flip frames and chapters
// alike.
constexpr double WEB_FACTOR = 0.5;

// ---- the open book -----------------------------------------------------------------------
// The book covers a box narrower than the drawing's 16:9 at the usual window
// (936 × 696: only 0.12 to 0.88 of the width shows), so the book is drawn
// within that band and its pages still frame the text columns.
constexpr double PAGE_LEFT = 166, PAGE_RIGHT = 1114;
// Comes to 474, which is also PAGE_RIGHT - 640. The pages are equally wide, so one radius serves
// the turning page on both sides of the spine.
constexpr double PAGE_HALF = 640 - PAGE_LEFT;

// Leaves a closed path for the caller to fill or clip and paints nothing itself. The signed
// distance outer - 640 is -474 for the left page and +474 for the right, so one set of formulas
// draws both as mirror images.
void page_shape(cairo_t* cr, bool left, double lift) {
    double x0 = left ? PAGE_LEFT : 640, x1 = left ? 640 : PAGE_RIGHT;
    double outer = left ? x0 : x1;
    cairo_move_to(cr, 640, 70);
    // The top edge, from the spine outwards. For the right page the control points fall at x =
    // 782.2 and 1066.6, for the left at 497.8 and 213.4. A positive lift raises only the control
    // point nearer the spine.
    cairo_curve_to(cr, 640 + (outer - 640) * 0.3, 52 - lift, outer - (outer - 640) * 0.1, 56, outer, 64);
    cairo_line_to(cr, outer, 650);
    // The bottom edge runs back to the spine, so its control points come in the reverse order: the
    // one near the outer edge first.
    cairo_curve_to(cr, outer - (outer - 640) * 0.1, 642, 640 + (outer - 640) * 0.3, 636, 640, 656);
    cairo_close_path(cr);
}

// Paints from back to front: cover, page stacks, shade, spine, ribbon. Each step partly covers the
// one before, so the order can't be changed freely.
void open_book(cairo_t* cr) {
    // cover behind the pages
    round_rect(cr, PAGE_LEFT - 16, 44, PAGE_RIGHT - PAGE_LEFT + 32, 636, 30);
    outlined(cr, pal::teal, 4);
    round_rect(cr, PAGE_LEFT - 2, 58, PAGE_RIGHT - PAGE_LEFT + 4, 608, 24);
    cairo_set_line_width(cr, 3);
    set(cr, pal::teal_dark);
    cairo_stroke(cr);
    // page stacks
    for (int i = 3; i >= 0; --i) {
        // The deepest sheet goes first and i = 0 last, so the top page covers the others except
        // for their outer and lower rims.
        for (bool left : {true, false}) {
            cairo_save(cr);
            // Sheet i moves away from the spine and down by 3 * i units: 9, 6, 3 and finally 0,
            // where it matches the shape used for the shade below.
            cairo_translate(cr, (left ? -1 : 1) * i * 3, i * 3);
            page_shape(cr, left, 0);
            outlined(cr, i ? hex(0xf1e2c6) : hex(0xfff8ea), 2.5);
            cairo_restore(cr);
        }
    }
    // a soft shade toward the spine
    for (bool left : {true, false}) {
        // A cairo clip can only get smaller. Without this save and its restore the left page's
        // clip would still hold while the right page is shaded, and the right shade would be lost.
        cairo_save(cr);
        page_shape(cr, left, 0);
        cairo_clip(cr);
        // The shade covers the 80 units next to the spine. Farther out the gradient carries on its
        // first stop, which has alpha 0, so painting the whole clip leaves the rest of the page as
        // it was.
        cairo_pattern_t* g = cairo_pattern_create_linear(left ? 560 : 720, 0, 640, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.6, 0.4, 0.2, 0);
        cairo_pattern_add_color_stop_rgba(g, 1, 0.6, 0.4, 0.2, 0.22);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        // The context holds its own reference to the source pattern, so ours is dropped here;
        // otherwise each call would leak two patterns.
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    // The ends 70 and 656 are the spine points of page_shape, so the line covers the seam exactly.
    // Drawn after the shade to stay dark.
    cairo_move_to(cr, 640, 70);
    cairo_line_to(cr, 640, 656);
    cairo_set_line_width(cr, 3);
    set(cr, pal::ink, 0.7);
    cairo_stroke(cr);
    // bookmark ribbon
    cairo_move_to(cr, 980, 660);
    cairo_line_to(cr, 1008, 660);
    cairo_line_to(cr, 1008, 712);
    // This point lies 12 units above the two corners beside it, which cuts the notch into the
    // ribbon's end.
    cairo_line_to(cr, 994, 700);
    cairo_line_to(cr, 980, 712);
    cairo_close_path(cr);
    outlined(cr, pal::coral, 2.2);
}

// Frame i of the flip: 1 and 12 rest open; between them a page turns from
// the right to the left over the spine.
void book_frame(cairo_t* cr, int w, int h, int i) {
    // Scales the fixed drawing units to the size asked for; the restore at the end gives the
    // caller its own scale back.
    cairo_save(cr);
    cairo_scale(cr, w / double(BOOK_W), h / double(BOOK_H));
    open_book(cr);
    // The resting frames stop at open_book, so the first and last pictures are the same and the
    // flip starts and ends on the still book.
    if (i > 1 && i < FLIP_FRAMES) {
        // The page's angle: 0 lies flat on the right, PI flat on the left. Frame 2 is at PI / 11,
        // about 16 degrees, and frame 11 at about 164, in equal steps between.
        double th = PI * (i - 1) / (FLIP_FRAMES - 1);
        // The free edge seen from the front. Frame 2 puts it at about x = 1095, frame 6 at 707 and
        // frame 7 at 573, just over the spine.
        double edge = 640 + std::cos(th) * PAGE_HALF;
        double lift = std::sin(th) * 46;
        // The bend is strongest near upright and changes sign with the side: about +69 in frame 6
        // and -69 in frame 7. Frames i and 13 - i therefore have mirrored outlines.
        double bulge = std::sin(th) * 70 * (std::cos(th) >= 0 ? 1 : -1);
        // its shadow on the pages below
        cairo_move_to(cr, 640, 70);
        // The shadow reaches 30 units past the free edge on whichever side the page is. Its alpha
        // follows the sine, so it fades out as the page comes to rest.
        cairo_line_to(cr, edge + (edge > 640 ? 30 : -30), 80);
        cairo_line_to(cr, edge + (edge > 640 ? 30 : -30), 660);
        cairo_line_to(cr, 640, 656);
        cairo_close_path(cr);
        set(cr, pal::ink, 0.08 * std::sin(th));
        cairo_fill(cr);
        cairo_move_to(cr, 640, 70);
        // The bulge pushes the first control point away from the spine and pulls the second
        // towards it, which bows the page. The lift raises the free corner by up to about 27
        // units.
        cairo_curve_to(cr, 640 + (edge - 640) * 0.4 + bulge * 0.3, 40 - lift, edge - bulge * 0.2, 50 - lift, edge,
                       64 - lift * 0.6);
        // The free edge also reaches lower as the page rises, by up to about 14 units, so the page
        // looks taller and nearer halfway through the turn.
        cairo_line_to(cr, edge, 650 + lift * 0.3);
        cairo_curve_to(cr, edge - bulge * 0.2, 640 + lift * 0.2, 640 + (edge - 640) * 0.4 + bulge * 0.3, 630, 640, 656);
        cairo_close_path(cr);
        // From frame 7 on the other side of the sheet is in view, and it gets the slightly darker
        // paper colour.
        bool back = std::cos(th) < 0;
        Rgb face = back ? hex(0xf6e8cf) : hex(0xfff8ea);
        cairo_set_line_width(cr, 5);
        set(cr, pal::ink);
        // Stroking before filling lets the fill cover the inner half of the 5 unit line, so 2.5
        // units stay visible outside the page. The path is kept for the fill and then for the
        // clip.
        cairo_stroke_preserve(cr);
        set(cr, face);
        cairo_fill_preserve(cr);
        cairo_save(cr);
        cairo_clip(cr);
        // Runs from the spine to the free edge, so it turns round with the page: brown in the
        // fold, a faint white gleam at the edge.
        cairo_pattern_t* g = cairo_pattern_create_linear(640, 0, edge, 0);
        cairo_pattern_add_color_stop_rgba(g, 0, 0.6, 0.4, 0.2, 0.25);
        cairo_pattern_add_color_stop_rgba(g, 1, 1, 1, 1, 0.15);
        cairo_set_source(cr, g);
        cairo_paint(cr);
        cairo_pattern_destroy(g);
        cairo_restore(cr);
    }
    cairo_restore(cr);
}

// ---- small drawings for the chapter pages ------------------------------------------------------
void no_sign(cairo_t* cr, double cx, double cy, double r) {
    // Ring and bar are each stroked twice, first in ink 4 units wider, then in red, which leaves a
    // 2 unit dark rim on both sides. That rim doesn't grow with r.
    ellipse(cr, cx, cy, r, r);
    cairo_set_line_width(cr, r * 0.16 + 4);
    set(cr, pal::ink);
    cairo_stroke(cr);
    ellipse(cr, cx, cy, r, r);
    cairo_set_line_width(cr, r * 0.16);
    set(cr, pal::red);
    cairo_stroke(cr);
    // The bar's ends lie 0.7 * r away on both axes, about 0.99 * r from the centre, so they meet
    // the ring. Its ink goes over the red ring, which makes the bar look laid on top.
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.7, cy + r * 0.7);
    cairo_set_line_width(cr, r * 0.16 + 4);
    set(cr, pal::ink);
    cairo_stroke(cr);
    cairo_move_to(cr, cx - r * 0.7, cy - r * 0.7);
    cairo_line_to(cr, cx + r * 0.7, cy + r * 0.7);
    cairo_set_line_width(cr, r * 0.16);
    set(cr, pal::red);
    cairo_stroke(cr);
}

// Draws a named picture in a 256 x 256 box.
void icon256(cairo_t* cr, const std::string& name) {
    // The shared item icons come first, so a name known there hides a branch of the same name
    // below. A name that neither knows draws nothing and reports no error.
    if (draw_item_icon(cr, name)) return;
    double L = 5;
    if (name == "chocolate") {
        cairo_save(cr);
        // With the origin in the middle of the box, the bar turns about its own centre, and the
        // coordinates below run either side of 0.
        cairo_translate(cr, 128, 128);
        cairo_rotate(cr, -0.3);
        round_rect(cr, -80, -100, 160, 200, 14);
        outlined(cr, hex(0x7a4b2a), L);
        for (int x = 0; x < 3; ++x)
            for (int y = 0; y < 4; ++y) {
                round_rect(cr, -66 + x * 46, -86 + y * 46, 38, 38, 6);
                set(cr, hex(0x946038));
                cairo_fill(cr);
            }
        // The wrapper comes last and hides everything from y = 30 down: the bottom row of squares
        // and part of the third.
        cairo_rectangle(cr, -84, 30, 168, 74);
        outlined(cr, pal::coral, L);
        cairo_restore(cr);
    } else if (name == "grapes") {
        // Rows of 4, 3, 2 and 1 berries. Each row starts 24 units farther right, half the 48 unit
        // spacing, so berries sit in the gaps of the row above: x runs from 56 to 200 in the first
        // row and is 128 in the last.
        for (int row = 0; row < 4; ++row)
            for (int i = 0; i <= 3 - row; ++i) {
                double x = 128 - (3 - row) * 24 + i * 48, y = 96 + row * 40;
                ellipse(cr, x, y, 26, 26);
                outlined(cr, hex(0x9c6bc4), 4);
                ellipse(cr, x - 8, y - 8, 7, 5);
                set(cr, pal::white, 0.5);
                cairo_fill(cr);
            }
        cairo_move_to(cr, 128, 70);
        cairo_curve_to(cr, 130, 40, 150, 30, 170, 28);
        cairo_set_line_width(cr, 8);
        set(cr, pal::wood_dark);
        cairo_stroke(cr);
    } else if (name == "onion") {
        Pts b = {{128, 40}, {180, 110}, {196, 170}, {160, 220}, {96, 220}, {60, 170}, {76, 110}};
        smooth_closed(cr, b, 0.9);
        outlined(cr, hex(0xe9c9a0), L);
        // Both mirrored curves gather in one path, which is stroked once after the loop.
        for (int s : {-1, 1}) {
            cairo_move_to(cr, 128, 50);
            cairo_curve_to(cr, 128 + s * 40, 100, 128 + s * 40, 170, 128 + s * 10, 216);
        }
        cairo_set_line_width(cr, 3);
        set(cr, hex(0xc49a66));
        cairo_stroke(cr);
        Pts g = {{106, 240}, {128, 222}, {150, 240}, {150, 250}, {106, 250}};
        smooth_closed(cr, {{118, 40}, {128, 6}, {140, 40}});
        outlined(cr, hex(0x8fd17a), 3);
        (void)g;
    } else if (name == "bone") {
        draw_bone(cr, 128, 128, 200, -0.5, hex(0xf1e4cc), L);
    } else if (name == "candy") {
        // The twisted ends are drawn first because their tips, at x = 78 and 178, must vanish
        // under the sweet, which spans 68 to 188.
        for (int s : {-1, 1}) {
            cairo_move_to(cr, 128 + s * 50, 128);
            cairo_line_to(cr, 128 + s * 110, 90);
            cairo_line_to(cr, 128 + s * 110, 166);
            cairo_close_path(cr);
            outlined(cr, pal::pink, 4);
        }
        ellipse(cr, 128, 128, 60, 48);
        outlined(cr, pal::coral, L);
        cairo_move_to(cr, 96, 100);
        cairo_curve_to(cr, 120, 130, 140, 120, 160, 156);
        cairo_set_line_width(cr, 8);
        set(cr, pal::white, 0.8);
        cairo_stroke(cr);
    } else if (name == "plug") {
        cairo_move_to(cr, 20, 200);
        cairo_curve_to(cr, 80, 120, 120, 240, 170, 150);
        cairo_set_line_width(cr, 22);
        set(cr, pal::ink);
        // The same path is stroked twice, 22 wide in ink and 12 wide in blue, leaving 5 units of
        // dark edge on each side of the cable.
        cairo_stroke_preserve(cr);
        cairo_set_line_width(cr, 12);
        set(cr, hex(0x8fa7c4));
        cairo_stroke(cr);
        round_rect(cr, 150, 96, 70, 80, 14);
        outlined(cr, pal::white, L);
        for (int i = 0; i < 2; ++i) {
            round_rect(cr, 168 + i * 24, 60, 10, 40, 3);
            outlined(cr, pal::gold, 3);
        }
    } else if (name == "bottle") {
        round_rect(cr, 70, 90, 116, 150, 24);
        outlined(cr, hex(0x9fd0ee), L);
        round_rect(cr, 100, 40, 56, 56, 8);
        outlined(cr, pal::coral, L);
        cairo_move_to(cr, 156, 56);
        cairo_line_to(cr, 210, 44);
        cairo_line_to(cr, 210, 72);
        cairo_close_path(cr);
        outlined(cr, pal::coral, 4);
        round_rect(cr, 88, 130, 80, 60, 8);
        outlined(cr, pal::white, 3);
        no_sign(cr, 128, 160, 22);
    } else if (name == "window") {
        round_rect(cr, 40, 30, 176, 200, 12);
        outlined(cr, pal::white, L);
        round_rect(cr, 58, 48, 140, 164, 6);
        set(cr, pal::sky);
        cairo_fill(cr);
        cairo_rectangle(cr, 122, 48, 12, 164);
        cairo_rectangle(cr, 58, 124, 140, 12);
        set(cr, pal::white);
        cairo_fill(cr);
    } else if (name == "clock") {
        ellipse(cr, 128, 128, 104, 104);
        outlined(cr, pal::cream, L);
        // Marks every 30 degrees. They are only added to the path here; the stroke after the hands
        // draws marks and hands together at one width.
        for (int i = 0; i < 12; ++i) {
            double a = i * PI / 6;
            cairo_move_to(cr, 128 + std::cos(a) * 84, 128 + std::sin(a) * 84);
            cairo_line_to(cr, 128 + std::cos(a) * 94, 128 + std::sin(a) * 94);
        }
        // The long hand points up and the shorter one right, so the clock shows three.
        cairo_move_to(cr, 128, 128);
        cairo_line_to(cr, 128, 62);
        cairo_move_to(cr, 128, 128);
        cairo_line_to(cr, 176, 128);
        cairo_set_line_width(cr, 8);
        set(cr, pal::ink);
        cairo_stroke(cr);
    } else if (name == "heart") {
        draw_heart(cr, 128, 136, 190, pal::coral, L);
    } else if (name == "ouch") {
        Pts bub = ellipse_pts(128, 110, 110, 80, 14);
        smooth_closed(cr, bub);
        outlined(cr, pal::white, L);
        // Two of the tail's points lie inside the bubble, so its white fill wipes out the bubble's
        // outline where they join. It has to follow the bubble.
        cairo_move_to(cr, 80, 170);
        cairo_line_to(cr, 56, 236);
        cairo_line_to(cr, 120, 184);
        set(cr, pal::white);
        cairo_fill(cr);
        text(cr, "!", 128, 152, 120, Font::heavy, pal::coral);
    } else if (name == "house") {
        cairo_move_to(cr, 28, 120);
        cairo_line_to(cr, 128, 30);
        cairo_line_to(cr, 228, 120);
        cairo_close_path(cr);
        outlined(cr, pal::coral, L);
        cairo_rectangle(cr, 52, 118, 152, 110);
        outlined(cr, pal::cream, L);
        round_rect(cr, 108, 160, 40, 68, 8);
        outlined(cr, pal::honey, 4);
    } else if (name == "tooth") {
        Pts t = {{70, 60}, {128, 44}, {186, 60}, {196, 110}, {172, 210}, {150, 214}, {128, 150}, {106, 214}, {84, 210}, {60, 110}};
        smooth_closed(cr, t, 0.8);
        outlined(cr, pal::white, L);
        draw_sparkle(cr, 196, 48, 18, pal::gold);
    } else if (name == "calendar") {
        round_rect(cr, 36, 44, 184, 180, 16);
        outlined(cr, pal::white, L);
        round_rect(cr, 36, 44, 184, 50, 16);
        outlined(cr, pal::coral, L);
        for (int i = 0; i < 9; ++i) {
            round_rect(cr, 58 + (i % 3) * 50, 110 + (i / 3) * 36, 38, 24, 5);
            set(cr, i == 4 ? pal::honey : pal::cream_dark);
            cairo_fill(cr);
        }
    } else if (name == "bed") {
        ellipse(cr, 128, 160, 112, 56);
        outlined(cr, hex(0x6f97c8), L);
        ellipse(cr, 128, 148, 76, 30);
        outlined(cr, hex(0xdfeaf6), 3);
    } else if (name == "paw") {
        ellipse(cr, 128, 150, 54, 44);
        outlined(cr, pal::honey, L);
        for (int i = 0; i < 4; ++i) {
            // With y pointing down, angles between PI and 2 * PI lie above the centre. The four
            // toes go from about 207 to 333 degrees, an arc over the pad.
            double a = PI * (1.15 + i * 0.233);
            ellipse(cr, 128 + std::cos(a) * 72, 140 + std::sin(a) * 66, 20, 24);
            outlined(cr, pal::honey, 4);
        }
    }
}

// Fits the 256 unit box into a square of the given size centred on (cx, cy). Line widths scale
// along: at size 64 a stroke of 8 comes out 2 wide.
void small_icon(cairo_t* cr, const std::string& name, double cx, double cy, double size) {
    cairo_save(cr);
    cairo_translate(cr, cx - size / 2, cy - size / 2);
    cairo_scale(cr, size / 256.0, size / 256.0);
    icon256(cr, name);
    cairo_restore(cr);
}

// ---- chapter pictures -------------------------------------------------------------------------------
struct Line {
    // A name for icon256, which tries the shared item icons and then its own drawings.
    const char* icon;
    const char* ru;
    const char* en;
};
// Besides choosing the drawing, none tells chapter_picture to give the text the whole width.
enum class Art { none, bed_puppy, sleeping, sit_happy, sit_listen, walking, teeth, vet, mischief };
struct ChapterPicture {
    // Serves both as the stem of the output file names and as the lookup key in SAFE_INSETS, so a
    // rename has to be made in both tables.
    const char* key;
    int w, h;
    // Null in both languages means no title is drawn and the rows start higher up.
    const char* title_ru;  // drawn in the picture when the book hides the page title
    const char* title_en;
    bool no_signs;  // the icons are things the puppy must never have
    Art art;
    std::vector<Line> lines;
};

// Built once on the first call and unchanged afterwards. register_book keeps pointers to the
// elements inside its drawing callbacks, so the list must stay static and not be rebuilt. A new
// chapter needs at least one line, since the page height is divided by their number.
const std::vector<ChapterPicture>& chapters() {
    static const std::vector<ChapterPicture> c = {
        {"book_ch_first_days", 1000, 560, nullptr, nullptr, false, Art::bed_puppy,
         {{"bed", "Устройте щенку тихий уголок: лежанка, миски и игрушка.",
           "Give the puppy a quiet corner with its bed, bowls and a toy."},
          {"house", "Дайте ему осмотреться в своём темпе и не зовите сразу гостей.",
           "Let it explore at its own pace and keep visitors away at first."},
          {"clock", "Кормите, укладывайте спать и гуляйте в одно и то же время.",
           "Keep the same times for meals, naps and walks."},
          {"heart", "Чаще хвалите спокойным голосом: новый дом — большая перемена.",
           "Praise it often in a calm voice: a new home is a big change."}}},
        {"book_ch_shopping", 760, 460, "Что купить?", "What to Buy?", false, Art::none,
         {{"dog_bowl", "Две миски: для еды и для воды", "Two bowls: for food and for water"},
          {"dog_treat", "Корм для щенков и лакомства", "Puppy food and treats"},
          {"leather_leash", "Ошейник с адресником и поводок", "A collar with a name tag and a leash"},
          {"bed", "Мягкая лежанка", "A soft bed"},
          {"rope_toy", "Игрушки, которые можно грызть", "Toys that are safe to chew"},
          {"icon_pad", "Пелёнки для туалета", "Puppy pads"},
          {"icon_soap", "Щётка и шампунь для щенков", "A brush and puppy shampoo"}}},
        {"book_ch_forbidden", 600, 480, nullptr, nullptr, true, Art::none,
         {{"chocolate", "Шоколад", "Chocolate"},
          {"grapes", "Виноград и изюм", "Grapes and raisins"},
          {"onion", "Лук и чеснок", "Onion and garlic"},
          {"bone", "Варёные кости", "Cooked bones"},
          {"candy", "Сладости с ксилитом", "Sweets with xylitol"},
          {"icon_medicine", "Лекарства для людей", "Human medicines"}}},
        {"book_ch_long_sleep", 760, 460, nullptr, nullptr, false, Art::sleeping,
         {{"mood_tired", "Щенок спит 18–20 часов в сутки.", "A puppy sleeps 18–20 hours a day."},
          {"bed", "Не будите спящего щенка.", "Never wake a sleeping puppy."},
          {"clock", "После еды и игр — время отдыха.", "After meals and play comes rest."}}},
        {"book_ch_potty", 600, 480, nullptr, nullptr, false, Art::none,
         {{"icon_pad", "После сна, еды и игр отнесите щенка на пелёнку.",
           "After sleep, meals and play, take the puppy to its pad."},
          {"heart", "Сразу хвалите, когда он сделал дела в нужном месте.",
           "Praise it at once when it goes in the right place."},
          {"icon_cleaning_kit", "Не ругайте за промахи — просто хорошо уберите.",
           "Never scold for accidents: just clean up well."}}},
        {"book_ch_biting", 836, 508, "Кусает!", "Biting!", false, Art::sit_listen,
         {{"tooth", "Щенки изучают мир зубами — это нормально.", "Puppies explore the world with their teeth."},
          {"ouch", "Укусил — скажите «Ай!» и ненадолго прекратите игру.",
           "If it bites, say \"Ouch!\" and stop playing for a moment."},
          {"rope_toy", "Вместо руки предложите игрушку.", "Offer a toy instead of your hand."},
          {"heart", "Никогда не бейте щенка.", "Never hit the puppy."}}},
        {"book_ch_home_safety", 600, 480, nullptr, nullptr, false, Art::none,
         {{"plug", "Уберите провода и кабели.", "Hide cables and wires."},
          {"bottle", "Бытовую химию и лекарства держите повыше.", "Keep cleaners and medicines up high."},
          {"mess_shoe", "Прячьте обувь и мелкие предметы.", "Put away shoes and small things."},
          {"window", "Закрывайте балкон и окна.", "Keep balconies and windows shut."}}},
        {"book_ch_mischief", 1000, 560, nullptr, nullptr, false, Art::mischief,
         {{"mess_pillow", "Скучающий щенок начинает шкодить.", "A bored puppy gets into mischief."},
          {"rope_toy", "Давайте игрушки и играйте с ним каждый день.", "Give it toys and play with it every day."},
          {"heart", "Замечайте хорошее поведение и хвалите.", "Notice good behaviour and praise it."},
          {"mess_trash", "Уберите соблазны, вместо того чтобы ругать.", "Remove temptations instead of scolding."}}},
        {"book_ch_walks", 630, 383, nullptr, nullptr, false, Art::none,
         {{"icon_vet", "Гуляйте после всех прививок и карантина.", "Go out only after all the vaccinations."},
          {"clock", "Начните с 10–15 минут несколько раз в день.", "Start with 10–15 minutes a few times a day."},
          {"leather_leash", "С первого дня — ошейник и поводок.", "Collar and leash from the very first day."},
          {"heart", "Хвалите щенка за дела на улице.", "Praise the puppy for going outside."}}},
        {"book_ch_first_commands", 1000, 560, nullptr, nullptr, false, Art::sit_happy,
         {{"paw", "Начните с клички, затем «Ко мне», «Сидеть» и «Нельзя».",
           "Start with its name, then \"Come\", \"Sit\" and \"No\"."},
          {"clock", "Занимайтесь по 5 минут несколько раз в день.", "Train for 5 minutes a few times a day."},
          {"dog_treat", "Сразу награждайте лакомством и похвалой.", "Reward at once with a treat and praise."}}},
        {"book_ch_teething", 600, 480, nullptr, nullptr, false, Art::none,
         {{"tooth", "С 3 до 7 месяцев у щенка меняются зубы.", "Milk teeth fall out from 3 to 7 months."},
          {"rope_toy", "Давайте безопасные грызунки; прохладная игрушка успокаивает дёсны.",
           "Give safe chew toys; a cool toy soothes the gums."},
          {"icon_medicine", "Раз в неделю бережно осматривайте пасть.", "Gently check the mouth once a week."}}},
        {"book_ch_vet", 1000, 560, nullptr, nullptr, false, Art::vet,
         {{"calendar", "Соблюдайте график прививок, который дал врач.", "Keep to the vet's vaccination schedule."},
          {"icon_medicine", "Регулярно давайте средства от глистов, блох и клещей.",
           "Treat for worms, fleas and ticks regularly."},
          {"icon_vet", "Сразу к врачу, если щенок не ест, его рвёт или он вялый.",
           "See the vet at once if the puppy won't eat, is sick or listless."}}},
    };
    return c;
}

// Draws the dog standing on the line y = ground. The sitting pose p is prepared for the four
// seated cases; the two lying ones build their own pose, which is why bed_puppy sets smile and
// blush again.
void illustration(cairo_t* cr, Art art, double cx, double ground, double scale) {
    Build b = puppy_build();
    b.scale = scale;
    Pose p = sit_pose(b);
    p.smile = 1;
    p.blush = 1;
    switch (art) {
        case Art::none: return;
        case Art::bed_puppy: {
            // The bed comes before the dog so that the dog lies on it: outer rim, then the smaller
            // cushion 14 units higher, then the dog with its ground point 20 units up.
            ellipse(cr, cx, ground - 10, 190 * scale, 60 * scale);
            outlined(cr, hex(0x6f97c8), 3);
            ellipse(cr, cx, ground - 24, 140 * scale, 36 * scale);
            outlined(cr, hex(0xdfeaf6), 2.5);
            Pose l = lie_pose(b);
            // Up is negative in rig units, so this raises the head.
            l.head_y -= 16;
            l.smile = 1;
            l.blush = 1;
            draw_beagle(cr, l, b, cx + 10, ground - 20);
            return;
        }
        case Art::sleeping: {
            Pose l = lie_pose(b);
            // Closed eyes are drawn as arcs, and -1 picks the sleepy curve. The Zzz is fixed at
            // one phase because this is a still picture.
            l.eye_open = 0;
            l.eye_arc = -1;
            l.zzz = 1;
            l.zzz_phase = 0.2;
            draw_beagle(cr, l, b, cx, ground);
            return;
        }
        case Art::sit_listen:
            p.head_rot = 0.2;
            p.brow = 0.8;
            p.ear_lift = 0.3;
            p.mouth_open = 0.3;
            draw_beagle(cr, p, b, cx, ground);
            return;
        case Art::sit_happy:
            p.mouth_open = 0.6;
            p.tongue = 0.6;
            draw_beagle(cr, p, b, cx, ground);
            // Offset and size are both multiplied by scale, so the treat keeps its place beside
            // the dog at any picture size. The shoe and vet icons below work the same way.
            small_icon(cr, "dog_treat", cx - 170 * scale, ground - 300 * scale, 110 * scale);
            return;
        case Art::mischief:
            p.mouth_open = 0.4;
            p.brow = 0.6;
            p.gaze_x = -0.6;
            draw_beagle(cr, p, b, cx, ground);
            small_icon(cr, "mess_shoe", cx - 190 * scale, ground - 60 * scale, 150 * scale);
            return;
        case Art::vet:
            p.gaze_y = -0.5;
            p.brow_sad = 0.3;
            draw_beagle(cr, p, b, cx, ground);
            small_icon(cr, "icon_vet", cx + 170 * scale, ground - 280 * scale, 120 * scale);
            return;
        case Art::walking: return;
        case Art::teeth: return;
    }
}

// How a picture keeps clear of what the book draws around it: shares of its
// width left empty at the left and right (its box reaches past the part of
// the drawing that shows at the usual window, or over the spine into the
// other page), a share of its height left empty at the top (under the page
// title), the share of what remains that the text may take before the
// illustration (a wide picture keeps its text on the left page), and the
// illustration's share of the width.
struct SafeInset {
    const char* key;
    // Shares of the width or height, not pixels. A text_share below 1 splits the page into a text
    // part and an art part; exactly 1 sets the art against the right margin and gives the text
    // what is left.
    double left, right, top, text_share, art_share;
};
// Example: book_ch_shopping is 760 wide, and 0.20 on the left with 0.14 on the right leaves about
// 502 to draw in. The art_share has no effect for chapters whose art is none.
constexpr SafeInset SAFE_INSETS[] = {
    {"book_ch_first_days", 0, 0, 0.07, 0.45, 0.36},   {"book_ch_shopping", 0.20, 0.14, 0, 1, 0.36},
    {"book_ch_long_sleep", 0.20, 0.17, 0, 1, 0.30},   {"book_ch_biting", 0.19, 0.22, 0, 1, 0.30},
    {"book_ch_mischief", 0, 0, 0.05, 0.44, 0.36},     {"book_ch_walks", 0.13, 0.14, 0, 1, 0.36},
    {"book_ch_first_commands", 0, 0.08, 0.13, 0.43, 0.36}, {"book_ch_vet", 0, 0.08, 0.13, 0.43, 0.36},
    {"book_ch_forbidden", 0, 0.10, 0, 1, 0.36},       {"book_ch_home_safety", 0, 0.10, 0, 1, 0.36},
    {"book_ch_teething", 0, 0.10, 0, 1, 0.36},        {"book_ch_potty", 0, 0.11, 0, 1, 0.36},
};

SafeInset safe_inset(const char* key) {
    for (const SafeInset& s : SAFE_INSETS)
        if (std::string(s.key) == key) return s;
    // A chapter without a row here uses its full width, with no split between text and art.
    return {key, 0, 0, 0, 1, 0.36};
}

// Works from the top down: title, illustration, then either the grid of crossed-out things or the
// rows of advice. The title lowers y and the illustration narrows text_w, so both must be settled
// before the rows are measured.
void chapter_picture(cairo_t* cr, int w_full, int h, const ChapterPicture& c, bool en) {
    const SafeInset inset = safe_inset(c.key);
    const double x_off = w_full * inset.left;
    const double w = w_full * (1 - inset.left - inset.right);
    cairo_save(cr);
    // From here on x runs from 0 to w inside the usable band, and the code below can ignore the
    // left inset.
    cairo_translate(cr, x_off, 0);
    double pad = 18;
    double y = pad + h * inset.top;
    const char* title = en ? c.title_en : c.title_ru;
    if (title) {
        // The smaller limit wins, so a narrow band shrinks the title too. For book_ch_shopping
        // that is 460 * 0.11 = 50.6, and y moves from 18 to about 91.
        double size = std::min(h * 0.11, w * 0.11);
        text_outlined(cr, title, w / 2.0, y + size, size, Font::heavy, pal::coral, pal::white, 5, 0.5);
        y += size * 1.45;
    }
    bool wide_art = c.art != Art::none;
    double text_x = pad, text_w = w - 2 * pad;
    if (wide_art) {
        if (inset.text_share < 1) {
            // Text on the left part, the illustration centred in the rest.
            text_w = w * inset.text_share - 2 * pad;
            const double rest = w - w * inset.text_share;
            // Also held to 85% of the free part, so the dog can't fill it edge to edge. For
            // book_ch_first_commands w is 920, the free part about 524 and aw 331, so the dog is
            // drawn at a scale of about 0.64.
            const double aw = std::min(w * inset.art_share, rest * 0.85);
            illustration(cr, c.art, w * inset.text_share + rest / 2, h - pad - 10, aw / 520.0);
        } else {
            double aw = w * inset.art_share;
            illustration(cr, c.art, w - aw / 2 - pad, h - pad - 10, aw / 520.0);
            // Three pads: left margin, gap before the illustration, right margin. For
            // book_ch_long_sleep that leaves about 281 of 479 units.
            text_w = w - aw - 3 * pad;
        }
    }
    size_t n = c.lines.size();
    double avail = h - y - pad;
    // Rows share the remaining height equally. The seven lines of book_ch_shopping get about 50
    // units each, with icons of about 43 and a starting text size of about 20.
    double row = avail / n;
    double icon = std::min(row * 0.86, 96.0);
    double size = std::min(row * 0.4, h * 0.062);
    if (c.no_signs) {
        // a grid of crossed-out things with their names
        int cols = 3;
        // Whole-number division rounded up: 6 things need 2 rows, 7 would need 3.
        int rows = int((n + cols - 1) / cols);
        double cw = (w - 2 * pad) / cols, ch = (h - y - pad) / rows;
        for (size_t i = 0; i < n; ++i) {
            // Thing 4 lands in column 1 of row 1. The icon sits at 42% of the cell's height, above
            // the middle, to leave room for its name.
            double cx = pad + cw * (i % cols + 0.5), cy = y + ch * (i / cols) + ch * 0.42;
            double s = std::min(cw, ch) * 0.62;
            small_icon(cr, c.lines[i].icon, cx, cy, s);
            no_sign(cr, cx, cy, s * 0.5);
            // The name in two lines at most, smaller when it needs it.
            double ts = ch * 0.13;
            auto lines = wrap(cr, en ? c.lines[i].en : c.lines[i].ru, ts, Font::bold, cw - 12);
            // Each step cuts the size by 8%. The lower limit makes sure the loop ends, even for a
            // name that keeps wrapping to more than two lines.
            while (lines.size() > 2 && ts > ch * 0.07) {
                ts *= 0.92;
                lines = wrap(cr, en ? c.lines[i].en : c.lines[i].ru, ts, Font::bold, cw - 12);
            }
            for (size_t k = 0; k < lines.size(); ++k)
                text(cr, lines[k], cx, cy + s * 0.62 + ch * 0.1 + k * ts * 1.15, ts, Font::bold, pal::ink, 0.5);
        }
        // This branch leaves early, so it needs its own restore to match the save at the top.
        cairo_restore(cr);
        return;
    }
    // the largest text size at which every row's wrapped lines fit its height
    double tw_all = text_w - icon - 16;
    // One size is found for the whole page so the rows look alike. Example with rows of 50: two
    // lines at size 20 take 48.9, over the limit of 47.1, and one step down to 18.6 takes 45.5 and
    // fits. After 30 steps the size reached is used as it is.
    for (int tries = 0; tries < 30; ++tries) {
        bool fits = true;
        for (const auto& l : c.lines)
            if (wrap(cr, en ? l.en : l.ru, size, Font::bold, tw_all).size() * size * 1.22 > row * 0.94) fits = false;
        if (fits) break;
        size *= 0.93;
    }
    for (size_t i = 0; i < n; ++i) {
        double cy = y + row * (i + 0.5);
        // a soft honey disc behind each icon
        ellipse(cr, text_x + icon / 2, cy, icon * 0.5, icon * 0.5);
        set(cr, pal::honey, 0.22);
        cairo_fill(cr);
        small_icon(cr, c.lines[i].icon, text_x + icon / 2, cy, icon * 0.9);
        double tx = text_x + icon + 16, tw = text_w - icon - 16;
        auto lines = wrap(cr, en ? c.lines[i].en : c.lines[i].ru, size, Font::bold, tw);
        double lh = size * 1.22;
        // Centres the block of lines on the icon's middle. The added 0.8 * size moves from the
        // block's top edge down to the y at which the first line is written.
        double top = cy - lh * lines.size() / 2 + size * 0.8;
        for (size_t k = 0; k < lines.size(); ++k) text(cr, lines[k], tx, top + k * lh, size, Font::bold, hex(0x13151d), 0);
    }
    cairo_restore(cr);
}

}  // namespace

// Registers the module first, then 12 flip frames and 24 chapter pictures (12 chapters in two
// languages), each followed by its smaller copy under book_web.
void register_book(Registry& r) {
    r.module("book", {"book.cpp", "props.h", "props.cpp", "items.cpp", "beagle.h", "beagle.cpp", "dog.h", "dog.cpp"},
             true);
    for (int i = 1; i <= FLIP_FRAMES; ++i) {
        // The callback captures i by value, since the loop variable is gone once the loop ends.
        // The returned id ties the smaller copy to this picture.
        int id = r.picture("assets/sprites/book/book_open/" + frame_name(i), "book", "flip " + std::to_string(i), BOOK_W,
                           BOOK_H, [i](cairo_t* cr, int w, int h) { book_frame(cr, w, h, i); });
        r.downscale(id, "assets/sprites/book_web/book_open/" + frame_name(i), WEB_FACTOR);
    }
    for (const auto& c : chapters()) {
        for (bool en : {false, true}) {
            std::string name = std::string(c.key) + (en ? "_en.png" : "_ru.png");
            // Points into the static list behind chapters(), so it stays valid after this function
            // returns. That holds only because c is a reference; a copy made by the loop would
            // leave the pointer dangling.
            const ChapterPicture* cp = &c;
            int id = r.picture("assets/sprites/book/chapters/" + name, "book", name, c.w, c.h,
                               [cp, en](cairo_t* cr, int w, int h) {
                                   // Cairo's default join is a sharp mitre. Set here, before
                                   // chapter_picture saves the state, the round join applies to
                                   // the strokes of the whole page that don't choose their own.
                                   cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
                                   chapter_picture(cr, w, h, *cp, en);
                               });
            r.downscale(id, "assets/sprites/book_web/chapters/" + name, WEB_FACTOR);
        }
    }
}

}  // namespace velmora::art
