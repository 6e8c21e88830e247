// The seven needs bars of the pet screen's header with their titles, the
// critical colour and the tooltip that names a bar's value while the
// pointer is over its column.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/math.h"
#include "screens/pet/pet_snapshot.h"

namespace velmora {

class HBox;
class Label;
class Node;
class Panel;
class ProgressBar;
struct PetContext;

class NeedsBars {
public:
    static constexpr uint32_t CRITICAL_BAR_COLOR = 0xD94F3D;
    static constexpr float TOOLTIP_GAP = 8;
    static constexpr float HOVER_BRIGHTEN = 1.15f;

    // Builds the bars into `row` and the tooltip into `tooltip_host`; the
    // tooltip keeps clear of `keep_clear` (the header's texts: the pet's
    // name, the stage, the age lines) by opening under `below` (the header)
    // instead of above its bar.
    NeedsBars(const PetContext& ctx, HBox& row, Node& tooltip_host, std::vector<const Node*> keep_clear,
              const Node* below);

    void refresh(const PetSnapshot& s);
    // While the tooltip is open it follows the bar's live value.
    void update_tooltip();
    // The titles in the current language (an open tooltip keeps its title
    // until the pointer leaves and comes back).
    void relabel();

    static Color normal_color(NeedBar b);

    // The bar whose tooltip is open (-1: none) and the title it shows.
    int _bar_tooltip_bar = -1;
    std::string _bar_tooltip_title;

private:
    struct Bar {
        const char* key = "";
        ProgressBar* bar = nullptr;
        Label* title = nullptr;
        Node* column = nullptr;
        bool critical = false;
        bool styled = false;
    };
    void _open_tooltip(std::size_t i);
    void _close_tooltip(std::size_t i);
    void _set_tooltip_text(std::size_t i);
    void _style(Bar& b, NeedBar which, bool critical);

    const PetContext& ctx_;
    Node& tooltip_host_;
    std::vector<const Node*> keep_clear_;
    const Node* below_;
    std::array<Bar, NEED_BAR_COUNT> bars_{};
    Panel* tooltip_ = nullptr;
    Label* tooltip_label_ = nullptr;
    long tooltip_value_ = -1;
};

}  // namespace velmora
