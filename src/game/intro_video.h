// The intro video: three illustrated clips with a voice track in the
// player's language, played once before the first visit to the game world.
// A clip is a folder of PNG frames shown at a fixed rate and a voice track
// that sets its length; Skip, or the end of the last clip, writes the intro
// marker and moves on to the game world.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound.h"
#include "engine/audio/sound_player.h"
#include "engine/node.h"
#include "engine/picture.h"

namespace velmora {

class IntroVideo : public Node {
public:
    static constexpr const char* INTRO_SEEN_MARKER = "intro_seen.flag";  // in the data directory
    static constexpr double INTRO_FPS_DESKTOP = 24.0;
    static constexpr double INTRO_FPS_WEB = 10.0;
    static constexpr std::array<const char*, 3> KEYS_RU = {"ru_1", "ru_2", "ru_3"};
    static constexpr std::array<const char*, 3> KEYS_EN = {"en_1", "en_2", "en_3"};
    static constexpr Vec2 SKIP_SIZE{130, 44};
    static constexpr float SKIP_MARGIN = 20;
    static constexpr float SKIP_FONT = 18;

    IntroVideo();
    ~IntroVideo() override;
    std::string_view kind() const override { return "IntroVideo"; }
    void process(double dt) override;
    // The clip playing, where its frames come from and at what rate
    // ("assets/sprites/intro/ru_1 @24"), for scripts; empty when none plays.
    std::string caption() const override;

    // Stops the clip and its sound, writes the marker ("1"; a failed write is
    // ignored) and changes to the game world; once only.
    void end_intro();

    // What scripts and tests look at.
    const std::vector<std::string>& queue() const { return queue_; }
    int clip_index() const { return index_; }
    int frame_shown() const { return frame_shown_; }
    std::size_t frame_count() const { return frames_.size(); }
    double fps() const { return fps_; }
    bool is_playing() const { return playing_; }
    const std::string& frame_folder() const { return folder_; }

private:
    void _start_clip();
    void _next_clip();
    void _show_frame(int i);
    void _request_change();

    std::vector<std::string> queue_;
    int index_ = 0;
    std::vector<std::string> frames_;  // asset paths, in name order
    double elapsed_ = 0;
    double clip_length_ = 0;  // the voice track's length; 0 without one
    int frame_shown_ = -1;
    bool playing_ = false;
    bool ended_ = false;
    bool change_pending_ = false;
    double fps_ = INTRO_FPS_DESKTOP;
    std::string folder_;
    Picture* picture_ = nullptr;
    std::unique_ptr<SoundPlayer> voice_;
    Connection voice_done_;
};

}  // namespace velmora
