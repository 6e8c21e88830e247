// A contents entry of the care book: a borderless, background-free button
// whose slanted text sits at the left, clipped to the column, in the book's
// ink, blue under the pointer and a darker blue while pressed, with the
// pointing hand over it.
#pragma once

#include <string>

#include "engine/base_button.h"
#include "engine/text.h"

namespace velmora {

class BookEntry : public BaseButton {
public:
    explicit BookEntry(std::string name = {});
    std::string_view kind() const override { return "BookEntry"; }
    void set_text(std::string t);
    const std::string& text() const { return text_; }
    void set_font_size(float s) { font_.size = s; }
    FontStyle font() const { return font_; }
    Vec2 content_min_size() const override;
    void draw(const Painter& p) const override;
    std::string display_text() const override { return text_; }

private:
    std::string text_;
    FontStyle font_{16, false, true};
};

}  // namespace velmora
