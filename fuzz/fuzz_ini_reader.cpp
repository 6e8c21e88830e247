// The INI reader on any text: never fails, and what it read, written out and
// read again, is the same.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/ini_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace velmora;
    const IniFile first = IniFile::parse(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)first.get_bool("audio", "muted");
    const std::string written = first.to_string();
    const IniFile second = IniFile::parse(written);
    if (second.to_string() != written) std::abort();
    return 0;
}
