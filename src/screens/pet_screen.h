// PetScreen: the main gameplay screen. It keeps no pet state of its own: it
// ticks the simulation every frame and re-reads everything on `bars_changed`.
// This is its frame: the header and the seven needs bars, with the puppy in
// the room; the care toolbar, popups and the rest grow on it.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "core/signal.h"
#include "engine/node.h"

namespace velmora {

class Label;
class Panel;
class PetAvatar;
class ProgressBar;

class PetScreen : public Node {
public:
    // Builds itself from the global services.
    PetScreen();
    std::string_view kind() const override { return "PetScreen"; }

    // The player chose to start over; the router erases the pet.
    Signal<> request_reset;

    // A blocking activity holds the screen: the simulation is not ticked.
    bool _modal_open = false;

    void process(double dt) override;
    void _refresh_all();

    static constexpr std::uint32_t CRITICAL_BAR_COLOR = 0xD94F3D;

    // The needs bar whose tooltip is open (-1: none) and the title it shows.
    int _bar_tooltip_bar = -1;
    std::string _bar_tooltip_title;

private:
    void _build();
    void _apply_texts();
    void _open_tooltip(std::size_t i);
    void _close_tooltip(std::size_t i);
    std::string _tooltip_text(std::size_t i) const;

    struct NeedBar {
        const char* key = "";
        ProgressBar* bar = nullptr;
        Label* title = nullptr;
    };
    std::array<NeedBar, 7> bars_{};
    Label* name_label_ = nullptr;
    Label* stage_label_ = nullptr;
    ProgressBar* stage_bar_ = nullptr;
    Label* personality_label_ = nullptr;
    Label* age_label_ = nullptr;
    Label* day_label_ = nullptr;
    Label* history_count_ = nullptr;
    Panel* tooltip_ = nullptr;
    Label* tooltip_label_ = nullptr;
    PetAvatar* avatar_ = nullptr;
    // What the figure was last told, so only changes reach it.
    bool was_resting_ = false;
    bool was_punished_ = false;
};

}  // namespace velmora
