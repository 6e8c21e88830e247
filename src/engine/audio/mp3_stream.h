// MP3 files decoded as they play, for music: the file's bytes are read into
// memory once (a few hundred kilobytes) and each stream decodes a block of
// frames at a time from them, dropping the encoder's delay and padding, so
// a loop joins end to start exactly as the whole decode does.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/audio/sound.h"

namespace velmora {

// Whether this build decodes MP3 streams itself (else music is decoded whole).
bool mp3_streams_supported();

// A streamed sound of the file; null when the file cannot be read or holds
// no MP3 (the caller then decodes it whole).
SoundRef open_mp3_sound(const std::filesystem::path& file);

}  // namespace velmora
