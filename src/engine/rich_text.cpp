/*
 * Parses colour markup into spans for the label, once at construction and again through
 * set_markup().
 */
#include "engine/rich_text.h"

namespace velmora {

RichText::RichText(std::string_view markup, float font_size, Color color, std::string name)
    : Label({}, font_size, color, std::move(name)) {
    set_markup(markup);
}

void RichText::set_markup(std::string_view markup) { set_spans(parse_color_markup(markup)); }

}  // namespace velmora
