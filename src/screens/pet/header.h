// The pet screen's header: the pet's name, its training stage with the
// stage's progress, its personality once it has one, its age and days in
// the game, the progress history button with the count of monthly reports,
// and below them the seven needs bars.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "screens/pet/needs_bars.h"
#include "screens/pet/pet_snapshot.h"

namespace velmora {

class Label;
class Panel;
class PictureButton;
class ProgressBar;
struct PetContext;

class PetHeader {
public:
    static constexpr const char* HISTORY_ICON = "assets/sprites/items/dog_treat.png";
    static constexpr float TOP = 12, BOTTOM = 158;
    static constexpr float HISTORY_BUTTON = 57;
    static constexpr float HISTORY_BUTTON_PHONE = 57 * 1.4f * 1.3f;

    // Builds the header into `screen`; `left_clear` and `right_clear` are the
    // room its ends leave for the help button and for the toolbar column.
    PetHeader(const PetContext& ctx, Node& screen, float left_clear, float right_clear, std::function<void()> on_history);

    void refresh(const PetSnapshot& s);
    void relabel();
    NeedsBars& bars() { return *bars_; }
    Panel* panel() const { return panel_; }
    PictureButton* history_button() const { return history_; }

private:
    const PetContext& ctx_;
    Panel* panel_ = nullptr;
    Label* name_ = nullptr;
    Label* stage_ = nullptr;
    ProgressBar* stage_bar_ = nullptr;
    Label* personality_ = nullptr;
    Label* age_ = nullptr;
    Label* day_ = nullptr;
    Label* history_count_ = nullptr;
    PictureButton* history_ = nullptr;
    std::unique_ptr<NeedsBars> bars_;

    // What the texts show now, so a refresh rewrites only what changed.
    int64_t shown_stage_ = -1, shown_months_ = -1, shown_weeks_ = -1, shown_days_ = -1, shown_day_ = -1;
    int64_t shown_history_ = -1;
    Personality shown_personality_ = Personality::none;
    bool dirty_texts_ = true;
};

}  // namespace velmora
