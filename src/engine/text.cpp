/*
 * Measures text with SDL_ttf fonts and arranges coloured text into lines. parse_color_markup turns
 * markup into spans; layout_text cuts spans into words, measures their parts through the shared
 * Fonts cache and feeds them to a LineBuilder, which writes runs straight into the TextLayout
 * being returned. Fonts opens a font on first use and keeps it, and falls back on estimates when
 * none can be opened, so layout works without fonts.
 */
#include "engine/text.h"

#include <cmath>

#include "engine/assets.h"
#include "engine/utf8.h"

namespace velmora {

Fonts& fonts() {
    static Fonts instance;
    return instance;
}

TTF_Font* Fonts::get(int pixel_size, bool bold) {
    // SDL_ttf is started once, on the first request; a failure is remembered and not tried again,
    // even after clear().
    if (!tried_init_) {
        tried_init_ = true;
        ready_ = TTF_WasInit() || TTF_Init() == 0;
    }
    if (!ready_) return nullptr;
    // Sizes outside 4 to 400 share the font at the nearer limit, so text asked for at 500 is
    // measured at 400.
    pixel_size = std::clamp(pixel_size, 4, 400);
    const auto key = std::make_tuple(pixel_size, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second.get();
    const std::string file = assets().font_file(bold);
    FontPtr font{file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixel_size)};
    // When both weights come from one file, SDL_ttf thickens the letters instead.
    if (font && bold && file == assets().font_file(false)) TTF_SetFontStyle(font.get(), TTF_STYLE_BOLD);
    if (font) TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    TTF_Font* raw = font.get();
    // The map owns the font, and the returned pointer is good until clear(). A failed open is
    // stored as null too, so the file is not tried again for each measurement.
    fonts_[key] = std::move(font);
    return raw;
}

Vec2 Fonts::measure(std::string_view text, const FontStyle& font) {
    TTF_Font* f = get(static_cast<int>(std::lround(font.size)), font.bold);
    if (text.empty()) return {0, line_height(font)};
    // Without a font, 5 characters at size 20 come to 55 by 24. line_height uses the same 1.2, so
    // the two agree.
    if (!f) return {font.size * 0.55f * static_cast<float>(utf8_length(text)), font.size * 1.2f};
    int w = 0, h = 0;
    // The view need not end in a zero byte, which SDL_ttf relies on, hence the copy.
    TTF_SizeUTF8(f, std::string(text).c_str(), &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

float Fonts::line_height(const FontStyle& font) {
    TTF_Font* f = get(static_cast<int>(std::lround(font.size)), font.bold);
    return f ? static_cast<float>(TTF_FontHeight(f)) : font.size * 1.2f;
}

float Fonts::ascent(const FontStyle& font) {
    TTF_Font* f = get(static_cast<int>(std::lround(font.size)), font.bold);
    return f ? static_cast<float>(TTF_FontAscent(f)) : font.size;
}

namespace {

struct Piece {
    std::size_t span;
    std::string text;
    float width;
};

// A word is the pieces (from one or more spans) between whitespace.
struct Word {
    // More than one piece when the colour changes inside a word; they stay together unless the
    // word is too long for a line.
    std::vector<Piece> pieces;
    float width = 0;
    bool newline_before = false;
    float space_before = 0;  // width of the whitespace before it
    std::vector<Piece> space_pieces;
};

// Appends pieces to the last line of out, which has at least one line from the start. It keeps
// references to spans and out, so both must outlive it.
class LineBuilder {
public:
    LineBuilder(const std::vector<TextSpan>& spans, const FontStyle& font, TextLayout& out)
        : spans_(spans), font_(font), out_(out) {
        out_.lines.emplace_back();
    }
    void add(const Piece& p) {
        TextLine& line = out_.lines.back();
        // run_span_ holds the span index of each run on the current line, which is why new_line
        // clears it. A piece from the same span as the last run extends that run; otherwise a new
        // one starts where the line now ends.
        if (!line.runs.empty() && run_span_.back() == p.span) {
            line.runs.back().text += p.text;
            line.runs.back().width += p.width;
        } else {
            if (!line.runs.empty()) {
                // A run is drawn as one string, a little wider than the sum of
                // its words measured apart: the next colour starts where it
                // really ends, so no space between them is lost.
                TextRun& prev = line.runs.back();
                prev.width = std::max(prev.width, fonts().measure(prev.text, font_).x);
                line.width = prev.x + prev.width;
            }
            const TextSpan& s = spans_[p.span];
            line.runs.push_back(TextRun{p.text, s.color, s.has_color, line.width, p.width});
            run_span_.push_back(p.span);
        }
        line.width += p.width;
    }
    void new_line() {
        out_.lines.emplace_back();
        run_span_.clear();
    }
    float width() const { return out_.lines.back().width; }
    bool empty() const { return out_.lines.back().runs.empty(); }

private:
    const std::vector<TextSpan>& spans_;
    FontStyle font_;
    TextLayout& out_;
    std::vector<std::size_t> run_span_;
};

}  // namespace

TextLayout layout_text(const std::vector<TextSpan>& spans, const FontStyle& font, float max_width) {
    Fonts& f = fonts();
    TextLayout out;
    out.line_height = f.line_height(font);

    // Split into words with the whitespace that precedes each.
    std::vector<Word> words(1);
    bool in_space = false;
    for (std::size_t si = 0; si < spans.size(); ++si) {
        const std::string& t = spans[si].text;
        std::size_t i = 0;
        while (i < t.size()) {
            const char ch = t[i];
            if (ch == '\n') {
                // Each newline begins a word, even an empty one, so "a\n\nb" gives three lines.
                words.emplace_back();
                words.back().newline_before = true;
                in_space = false;
                ++i;
                continue;
            }
            const bool space = ch == ' ' || ch == '\t';
            std::size_t j = i;
            while (j < t.size() && t[j] != '\n' && ((t[j] == ' ' || t[j] == '\t') == space)) ++j;
            std::string chunk = t.substr(i, j - i);
            const float w = f.measure(chunk, font).x;
            if (space) {
                // Whitespace is stored with the word after it. Where it runs across two spans,
                // both parts add up in the same word.
                if (!words.back().pieces.empty()) words.emplace_back();
                words.back().space_before += w;
                words.back().space_pieces.push_back(Piece{si, std::move(chunk), w});
                in_space = true;
            } else {
                if (in_space && !words.back().pieces.empty()) words.emplace_back();
                words.back().pieces.push_back(Piece{si, std::move(chunk), w});
                words.back().width += w;
                in_space = false;
            }
            i = j;
        }
    }

    LineBuilder lb(spans, font, out);
    for (Word& w : words) {
        if (w.newline_before) lb.new_line();
        const bool wrap = max_width > 0;
        if (!lb.empty()) {
            // The space is dropped when the word moves down. With max_width 100, a line at 60, a
            // space of 5 and a word of 40 make 105, so the word starts the next line at 0. The
            // 0.01 absorbs float rounding.
            if (wrap && lb.width() + w.space_before + w.width > max_width + 0.01f) {
                lb.new_line();
            } else {
                for (const Piece& p : w.space_pieces) lb.add(p);
            }
        } else if (!wrap || w.pieces.empty()) {
            for (const Piece& p : w.space_pieces) lb.add(p);
        }
        if (wrap && lb.empty() && w.width > max_width) {
            // Too long for a line of its own: break it between characters.
            for (const Piece& p : w.pieces) {
                std::size_t pos = 0;
                while (pos < p.text.size()) {
                    std::size_t end = pos + utf8_char_len(p.text, pos);
                    // The first character is taken even if it is wider than max_width, so the loop
                    // moves on.
                    float taken = f.measure(p.text.substr(pos, end - pos), font).x;
                    if (!lb.empty() && lb.width() + taken > max_width) lb.new_line();
                    while (end < p.text.size()) {
                        const std::size_t next = end + utf8_char_len(p.text, end);
                        // The whole stretch is measured again for each added character, since
                        // kerning can make it differ from the sum of its characters.
                        const float nw = f.measure(p.text.substr(pos, next - pos), font).x;
                        if (lb.width() + nw > max_width) break;
                        end = next;
                        taken = nw;
                    }
                    lb.add(Piece{p.span, p.text.substr(pos, end - pos), taken});
                    pos = end;
                    if (pos < p.text.size()) lb.new_line();
                }
            }
            continue;
        }
        for (const Piece& p : w.pieces) lb.add(p);
    }

    float widest = 0;
    for (const TextLine& l : out.lines) widest = std::max(widest, l.width);
    // Empty text still has one line, so its size is {0, line_height}.
    out.size = {widest, out.line_height * static_cast<float>(out.lines.size())};
    return out;
}

TextLayout layout_text(std::string_view text, const FontStyle& font, float max_width) {
    return layout_text(std::vector<TextSpan>{TextSpan{std::string(text)}}, font, max_width);
}

std::vector<TextSpan> parse_color_markup(std::string_view m) {
    std::vector<TextSpan> spans;
    std::vector<Color> stack;
    std::string plain;
    auto flush = [&] {
        if (plain.empty()) return;
        TextSpan s{std::move(plain)};
        if (!stack.empty()) {
            s.color = stack.back();
            s.has_color = true;
        }
        spans.push_back(std::move(s));
        plain.clear();
    };
    std::size_t i = 0;
    while (i < m.size()) {
        if (m.substr(i).starts_with("[color=")) {
            const std::size_t close = m.find(']', i);
            if (close != std::string_view::npos) {
                // 7 is the length of "[color=": for "[color=#FF0000]" at i = 0, close is 14 and
                // the 7 characters "#FF0000" are parsed. If they are no colour, the bracket is
                // kept as plain text.
                if (auto c = Color::parse(m.substr(i + 7, close - i - 7))) {
                    // Text gathered so far must go out under the old colour before the stack
                    // changes.
                    flush();
                    stack.push_back(*c);
                    i = close + 1;
                    continue;
                }
            }
        }
        // Colours nest: closing one goes back to the colour around it.
        if (m.substr(i).starts_with("[/color]") && !stack.empty()) {
            flush();
            stack.pop_back();
            i += 8;
            continue;
        }
        plain += m[i++];
    }
    flush();
    return spans;
}

}  // namespace velmora
