// Fonts and text layout: SDL2_ttf fonts by size, measuring in layout units,
// and breaking styled text (colour spans) into lines at word boundaries,
// breaking a word only when it does not fit a line by itself.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/math.h"
#include "engine/sdl_handles.h"

namespace velmora {

struct FontStyle {
    float size = 18;  // em size in layout units (points at the design scale)
    bool bold = false;
    bool oblique = false;  // drawn sheared; measured as upright
    bool operator==(const FontStyle&) const = default;
};

// Open fonts by pixel size and weight. Without SDL_ttf or any font file,
// measuring falls back to a rough estimate and nothing is drawn.
class Fonts {
public:
    TTF_Font* get(int pixel_size, bool bold);
    Vec2 measure(std::string_view text, const FontStyle& font);
    float line_height(const FontStyle& font);
    float ascent(const FontStyle& font);
    // Drops open fonts (after the asset root changed).
    void clear() { fonts_.clear(); }

private:
    std::map<std::tuple<int, bool>, FontPtr> fonts_;
    bool tried_init_ = false;
    bool ready_ = false;
};

Fonts& fonts();

// A stretch of text in one colour; `has_color` false means the widget's
// own colour.
struct TextSpan {
    std::string text;
    Color color{};
    bool has_color = false;
};

struct TextRun {
    std::string text;
    Color color{};
    bool has_color = false;
    float x = 0;
    float width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    float width = 0;
};

struct TextLayout {
    std::vector<TextLine> lines;
    float line_height = 0;
    Vec2 size;  // widest line × (lines × line height)
};

// Lays the spans out; max_width <= 0 means no wrapping (only "\n" breaks).
TextLayout layout_text(const std::vector<TextSpan>& spans, const FontStyle& font, float max_width);
TextLayout layout_text(std::string_view text, const FontStyle& font, float max_width);

// Parses "[color=#RRGGBB]text[/color]" markup into spans; unknown or
// unbalanced tags are kept as plain text.
std::vector<TextSpan> parse_color_markup(std::string_view markup);

}  // namespace velmora
