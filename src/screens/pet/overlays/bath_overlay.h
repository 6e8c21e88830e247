// The bath: a full-screen layer looping a picture sequence with its own
// looping sound, in which the player soaps and rinses the puppy in either
// order and may close it only after both. While it is open the game music
// is silent and the pet's time stands still; closing it bathes the puppy
// once and fades the music back in.
#pragma once

#include <memory>

#include "asset_paths.h"
#include "core/signal.h"
#include "engine/frame_clip.h"
#include "engine/node.h"
#include "screens/pet/overlays/bath_model.h"
#include "screens/pet/overlays/overlay_context.h"

namespace velmora {

class Button;
class PictureButton;
class SoundPlayer;

class BathOverlay : public Node {
public:
    explicit BathOverlay(OverlayContext ctx);
    ~BathOverlay() override;
    std::string_view kind() const override { return "BathOverlay"; }

    static constexpr const char* GAME_MUSIC = asset::audio::music::music_gameplay_cozy_training_loop_mp3;
    static constexpr double GAME_MUSIC_DB = -8.0;
    static constexpr double GAME_MUSIC_FADE_SEC = 1.2;

    void _open_bath();
    void _on_bath_soap_pressed();
    void _on_bath_rinse_pressed();
    // Does nothing until both Soap and Rinse were pressed.
    void _on_bath_close_pressed();

    bool is_open() const { return model_.is_open(); }
    const BathModel& model() const { return model_; }
    // The frame shown now (index into the segment's frames, -1 none).
    int _bath_frame_index() const;
    // The running segment's loop, every frame while the bath is open.
    void process(double delta) override;

    // The bath opened (the frame holds the pet's time) and closed after
    // bathe() (the frame lets time run, shows the reaction, refreshes).
    Signal<> opened;
    Signal<> closed;

private:
    void _build();
    void _start_segment(BathSegment s);
    void _bath_frame_step(double delta);
    const FrameList& _frames(BathSegment s);

    OverlayContext ctx_;
    BathModel model_;
    std::array<FrameList, 3> _bath_frame_paths;
    std::array<bool, 3> lists_read_{};
    Picture* frame_ = nullptr;
    Button* close_button_ = nullptr;
    PictureButton* soap_button_ = nullptr;
    PictureButton* rinse_button_ = nullptr;
    std::unique_ptr<SoundPlayer> sound_;
};

}  // namespace velmora
