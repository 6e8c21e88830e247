#include "game/intro_video.h"

#include "asset_paths.h"
#include "engine/assets.h"
#include "kit/audio_manager.h"
#include "game/loading_screen.h"
#include "game/scene_registry.h"
#include "kit/services.h"
#include "kit/ui_helpers.h"
#include "platform/data_dir.h"
#include "services/loc.h"

namespace velmora {

IntroVideo::IntroVideo() : Node("intro_video") {
    place(Anchor::full_rect);
    if (DataFiles(services().data_dir).exists(INTRO_SEEN_MARKER)) {
        // Seen before: straight on, with nothing built.
        end_intro();
        return;
    }
    auto* black = add<ColorRect>(Color::black(), "intro_black");
    black->place(Anchor::full_rect);
    black->pointer_filter = PointerFilter::stop;  // nothing behind the intro can be touched
    picture_ = add<Picture>(ImagePtr{}, Fit::stretch, "intro_frame");
    picture_->place(Anchor::full_rect);

    // The voice is on the main output, so the mute setting silences it too.
    if (AudioManager* audio = services().audio) {
        voice_ = std::make_unique<SoundPlayer>(audio->engine(), MASTER_BUS);
        voice_done_ = voice_->finished.connect([this] {
            if (playing_) _next_clip();
        });
    }

    Loc* loc = services().loc;
    auto skip = UIHelpers::kit_button(loc ? loc->t("intro_skip") : "Skip", SKIP_SIZE);
    skip->set_name("intro_skip");
    // Small margins so the text fits the fixed 130 × 44 of the button.
    skip->look.font_size = SKIP_FONT;
    for (StyleBox* st : {&skip->look.normal, &skip->look.hover, &skip->look.pressed, &skip->look.disabled})
        st->with_margins(8, 4, 8, 4);
    skip->place(Anchor::top_right, SKIP_SIZE, {SKIP_MARGIN, SKIP_MARGIN});
    auto* skip_btn = add_child(std::move(skip));
    skip_btn->pressed.connect_forever([this] { end_intro(); });

    const bool light = loc && loc->uses_lightweight_assets();
    fps_ = light ? INTRO_FPS_WEB : INTRO_FPS_DESKTOP;
    folder_ = light ? asset::sprites::intro_web::dir : asset::sprites::intro::dir;
    const bool en = loc && loc->lang == "en";
    for (const char* k : en ? KEYS_EN : KEYS_RU) queue_.emplace_back(k);
    index_ = 0;
    _start_clip();
}

IntroVideo::~IntroVideo() {
    voice_done_.disconnect();
    if (voice_) voice_->stop();
}

void IntroVideo::_start_clip() {
    // Clips with neither frames nor sound are passed over at once.
    while (index_ < static_cast<int>(queue_.size())) {
        const std::string& key = queue_[static_cast<std::size_t>(index_)];
        frames_.clear();
        const std::string dir = folder_ + key + "/";
        for (const std::string& f : assets().list_files(folder_ + key, ".png")) frames_.push_back(dir + f);
        elapsed_ = 0;
        frame_shown_ = -1;
        clip_length_ = 0;
        if (!frames_.empty()) _show_frame(0);
        SoundRef sound;
        if (AudioManager* audio = services().audio) sound = audio->load_long_sound(asset::audio::intro::dir + key + ".mp3");
        if (sound && voice_) {
            clip_length_ = sound->duration_sec();
            voice_->stop();
            voice_->set_sound(sound);
            voice_->set_volume_db(0);
            voice_->play();
        }
        if (!frames_.empty() || clip_length_ > 0) {
            playing_ = true;
            return;
        }
        ++index_;
    }
    end_intro();
}

std::string IntroVideo::caption() const {
    if (!playing_ || index_ < 0 || index_ >= static_cast<int>(queue_.size())) return {};
    return folder_ + queue_[static_cast<std::size_t>(index_)] + " @" + std::to_string(static_cast<int>(fps_));
}

void IntroVideo::_next_clip() {
    playing_ = false;
    ++index_;
    _start_clip();
}

void IntroVideo::_show_frame(int i) {
    frame_shown_ = i;
    if (picture_) picture_->set_image(assets().image(frames_[static_cast<std::size_t>(i)]));
}

void IntroVideo::process(double dt) {
    if (change_pending_) {
        _request_change();
        return;
    }
    if (!playing_ || ended_) return;
    elapsed_ += dt;
    if (!frames_.empty()) {
        // Held at the last frame once the frames run out.
        const int last = static_cast<int>(frames_.size()) - 1;
        const int f = std::min(static_cast<int>(elapsed_ * fps_), last);
        if (f != frame_shown_) _show_frame(f);
    }
    // The voice track sets the clip's length: it ends with the sound, also
    // where the output reports the end late (or not at all, with no device).
    // A clip without a voice track ends once its last frame has had its time.
    const double length = clip_length_ > 0 ? clip_length_ : static_cast<double>(frames_.size()) / fps_;
    if (elapsed_ >= length) _next_clip();
}

void IntroVideo::end_intro() {
    if (ended_) return;
    ended_ = true;
    playing_ = false;
    if (voice_) voice_->stop();
    if (!services().data_dir.empty()) DataFiles(services().data_dir).write(INTRO_SEEN_MARKER, "1");
    change_pending_ = true;
    _request_change();
}

void IntroVideo::_request_change() {
    // The overlay that brought the intro in may still be up; a request made
    // then would be dropped, so it waits for the overlay to finish.
    LoadingScreen* l = services().loading;
    if (!l) {
        change_pending_ = false;
        return;
    }
    if (l->is_busy()) return;
    change_pending_ = false;
    l->preload_and_change_scene(SceneRegistry::GAME_WORLD);
}

}  // namespace velmora
