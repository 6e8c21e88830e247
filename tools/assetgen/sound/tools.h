// Running the external sound tools (sox, lame, oggenc, fluidsynth, Festival,
// espeak-ng) without a shell: arguments go straight to the program, so no
// text can change what a command does.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "dsp.h"

namespace velmora::soundgen {

// Runs argv[0] found on PATH; returns its exit status (-1 when it could not
// start). Standard output goes to `out` when given; standard error is kept
// in `err` when given, else discarded.
int run_tool(const std::vector<std::string>& argv, std::string* out = nullptr, std::string* err = nullptr);
bool have_tool(const std::string& name);
// First line of the tool's version text ("missing" when absent).
std::string tool_version(const std::string& name);

// Encoders. Each writes `out` from a WAV file and returns whether it worked.
bool encode_mp3(const std::filesystem::path& wav, const std::filesystem::path& out, bool mono);
// Ogg Vorbis with a fixed stream serial; a loop gets LOOPSTART/LOOPLENGTH tags
// covering the whole file.
bool encode_ogg(const std::filesystem::path& wav, const std::filesystem::path& out, std::size_t loop_frames);

// Writes `samples` (mono or stereo) as a WAV in `dir` and encodes it to `out`
// by its extension (.mp3 or .ogg).
bool encode_buffer(const Buffer& samples, int channels, const std::filesystem::path& dir,
                   const std::filesystem::path& out, bool loop);

}  // namespace velmora::soundgen
