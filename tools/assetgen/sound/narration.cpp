// The intro's voice tracks: each clip's narration from intro_story.json,
// spoken by Festival (the Russian and the US English voices; espeak-ng when
// Festival cannot speak), warmed a little with sox, laid over a soft harp bed
// and cut to exactly the clip's length, so the sound sets the clip's length.
#include <cmath>
#include <fstream>

#include "jobs.h"
#include "tools.h"

namespace velmora::soundgen {

namespace {

struct Speaker {
    const char* lang;
    const char* festival_voice;
    const char* espeak_voice;
};
constexpr Speaker SPEAKERS[] = {
    {"ru", "msu_ru_nsh_clunits", "ru"},
    {"en", "cmu_us_slt_arctic_hts", "en-us"},
};

constexpr double VOICE_PEAK_DB = -3.0;
// Every track's words equally loud, whatever the voice: the same RMS, with
// the few peaks above it rounded off under VOICE_PEAK_DB.
constexpr double VOICE_RMS_DB = -19.0;
constexpr double LIMIT_KNEE = 0.5;
constexpr double BED_BELOW_VOICE_DB = 15.0;  // the bed's RMS under the voice's
constexpr double TAIL_SEC = 0.8;             // quiet after the last word
constexpr double MAX_TEMPO = 1.2;            // never rush the voice more than this

// Soft knee: untouched below LIMIT_KNEE, bent smoothly towards `ceiling` above.
void limit(Buffer& b, double ceiling) {
    const double room = ceiling - LIMIT_KNEE;
    for (float& s : b) {
        const double a = std::abs(double(s));
        if (a <= LIMIT_KNEE) continue;
        const double y = LIMIT_KNEE + room * std::tanh((a - LIMIT_KNEE) / room);
        s = float(s < 0 ? -y : y);
    }
}

// RMS over the frames that carry speech (above -45 dBFS in 10 ms windows).
double speech_rms(const Buffer& b) {
    const std::size_t w = frames_of(0.01);
    double acc = 0;
    std::size_t n = 0;
    for (std::size_t i = 0; i + w <= b.size(); i += w) {
        double e = 0;
        for (std::size_t k = i; k < i + w; ++k) e += double(b[k]) * b[k];
        if (std::sqrt(e / double(w)) > 0.0056) {
            acc += e;
            n += w;
        }
    }
    return n ? std::sqrt(acc / double(n)) : 0.0;
}

double seconds_of(const Buffer& b, int channels) { return double(b.size()) / channels / RATE; }

bool speak(const Speaker& sp, const std::string& text, const std::filesystem::path& work, std::filesystem::path& raw) {
    const auto txt = work / "line.txt";
    std::ofstream(txt, std::ios::binary | std::ios::trunc) << text;
    raw = work / "raw.wav";
    if (have_tool("text2wave") &&
        run_tool({"text2wave", "-eval", std::string("(voice_") + sp.festival_voice + ")", txt.string(), "-o",
                  raw.string()}) == 0 &&
        std::filesystem::exists(raw) && std::filesystem::file_size(raw) > 1000) {
        return true;
    }
    return run_tool({"espeak-ng", "-v", sp.espeak_voice, "-s", "135", "-w", raw.string(), "-f", txt.string()}) == 0;
}

bool make_track(const JobContext& ctx, const Speaker& sp, int clip, const std::string& text, double duration,
                double speech_start) {
    std::filesystem::path raw;
    if (!speak(sp, text, ctx.work, raw)) return false;
    Buffer voice;
    int channels = 0, rate = 0;
    if (!read_wav(raw, voice, channels, rate) || rate <= 0 || channels <= 0) return false;
    const double spoken = double(voice.size()) / channels / rate;
    const double room = duration - speech_start - TAIL_SEC;
    const double tempo = spoken > room ? std::min(MAX_TEMPO, spoken / room) : 1.0;
    const auto warm = ctx.work / "voice.wav";
    std::vector<std::string> sox{"sox", "-R", raw.string(), "-r", "44100", "-c", "1", "-e", "floating-point", "-b", "32",
                                 warm.string(), "highpass", "75", "bass", "+2", "150", "treble", "-1", "6000"};
    if (tempo > 1.0) {
        sox.insert(sox.end(), {"tempo", "-s", std::to_string(tempo)});
    }
    sox.insert(sox.end(), {"reverb", "15", "50", "40", "100", "0", "-8"});
    if (run_tool(sox) != 0) return false;
    if (!read_wav(warm, voice, channels, rate) || channels != 1 || rate != RATE) return false;
    remove_dc(voice);
    const double level = speech_rms(voice);
    if (level <= 0.0) return false;
    scale(voice, std::pow(10.0, VOICE_RMS_DB / 20.0) / level);
    limit(voice, std::pow(10.0, VOICE_PEAK_DB / 20.0));

    const std::size_t frames = frames_of(duration);
    Buffer bed;
    if (!render_story_bed(clip, duration, ctx.work, bed)) return false;
    // Bed: fades in, dips under the words, swells a little at the end.
    const double bed_rms = rms_of(bed), voice_rms = rms_of(voice) * std::sqrt(seconds_of(voice, 1) / duration);
    const double bed_gain = bed_rms > 0 ? voice_rms * std::pow(10.0, -BED_BELOW_VOICE_DB / 20.0) / bed_rms : 0.0;
    Buffer out(2 * frames, 0.0f);
    const std::size_t start = frames_of(speech_start);
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = double(i) / RATE;
        const double env = edge_window(t, duration, 0.6);
        const float v = i >= start && i - start < voice.size() ? voice[i - start] : 0.0f;
        out[2 * i] = float(v + bed[2 * i] * bed_gain * env);
        out[2 * i + 1] = float(v + bed[2 * i + 1] * bed_gain * env);
    }
    remove_dc(out);
    if (peak_of(out) > std::pow(10.0, VOICE_PEAK_DB / 20.0)) normalize_peak(out, VOICE_PEAK_DB);
    return finish_buffer(ctx, out, 2, false);
}

}  // namespace

void add_narration_jobs(std::vector<Job>& jobs, const nlohmann::json& story) {
    const nlohmann::json clips = story.value("clips", nlohmann::json::array());
    if (!clips.is_array()) return;
    for (const nlohmann::json& clip : clips) {
        if (!clip.is_object()) continue;
        const int index = clip.value("index", 0);
        const double duration = clip.value("duration_sec", 0.0);
        const double speech_start = clip.value("speech_start_sec", 0.5);
        if (index < 1 || duration <= 0) continue;
        for (const Speaker& sp : SPEAKERS) {
            const std::string key = clip.value("keys", nlohmann::json::object()).value(sp.lang, "");
            const std::string text = clip.value("narration", nlohmann::json::object()).value(sp.lang, "");
            if (key.empty() || text.empty()) continue;
            const std::string params = std::string(sp.festival_voice) + "|" + std::to_string(index) + "|" +
                                       std::to_string(duration) + "|" + std::to_string(speech_start) + "|" + text;
            const Speaker* s = &sp;
            jobs.push_back(Job{"assets/audio/intro/" + key + ".mp3",
                               {"narration.cpp", "music.cpp"},
                               params,
                               {"festival", "espeak-ng", "sox", "fluidsynth"},
                               [=](const JobContext& ctx) {
                                   return make_track(ctx, *s, index, text, duration, speech_start);
                               }});
        }
    }
}

}  // namespace velmora::soundgen
