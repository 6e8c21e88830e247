// The pet screen's header: the pet's name, its training stage with the
// stage's progress, its personality once it has one, its age and days in
// the game, the progress history button with the count of monthly reports,
// and below them the seven needs bars.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "asset_paths.h"
#include "screens/pet/needs_bars.h"
#include "screens/pet/pet_snapshot.h"

namespace velmora {

class HBox;
class Label;
class Node;
class Panel;
class PictureButton;
class ProgressBar;
struct PetContext;

class PetHeader {
public:
    static constexpr const char* HISTORY_ICON = asset::sprites::items::dog_treat;
    static constexpr float TOP = 12, BOTTOM = 158;
    static constexpr float HISTORY_BUTTON = 57;
    static constexpr float HISTORY_BUTTON_PHONE = 57 * 1.4f * 1.3f;
    static constexpr float MARGIN_X = 18, ROW_GAP = 18, STAGE_BAR_WIDTH = 140;
    // The top row's texts shrink no further than this to fit the header.
    static constexpr float MIN_TEXT_SCALE = 0.6f;

    // Builds the header into `screen`; `left_clear` and `right_clear` are the
    // room its ends leave for the help button and for the toolbar column.
    PetHeader(const PetContext& ctx, Node& screen, float left_clear, float right_clear, std::function<void()> on_history);

    void refresh(const PetSnapshot& s);
    void relabel();
    // The history button blinks from a monthly report's close until the
    // history is opened; `step` runs it every frame.
    void start_history_blink();
    void stop_history_blink();
    void step(double dt);
    NeedsBars& bars() { return *bars_; }
    Panel* panel() const { return panel_; }
    PictureButton* history_button() const { return history_; }
    // How much the top row's texts are shrunk to fit (1: not at all).
    float text_scale() const { return text_scale_; }

private:
    // Shrinks the top row's texts, all alike, as far as they must so the row
    // fits between the header's ends (a long name, the adult stage and a
    // personality in the phone layout's larger sizes).
    void _fit_top_row();
    void _apply_text_scale(float scale);

    const PetContext& ctx_;
    Node& screen_;
    float left_clear_ = 0, right_clear_ = 0;
    HBox* top_ = nullptr;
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
    float text_scale_ = 1;
    float fitted_width_ = -1;
    bool history_blink_ = false;
    double history_blink_t_ = 0;
};

}  // namespace velmora
