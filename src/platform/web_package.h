// The web build's preloaded data holds each distinct file once: a file
// whose bytes repeat another's (the intro's frames are the same pictures
// for both languages) is listed in a links file instead, and made at start
// as a link to the one that was packed.
#pragma once

#include <filesystem>
#include <string_view>

namespace velmora {

// The links file at the resource root, one "COPY ORIGINAL" pair of relative
// paths a line (written by cmake/web_stage.cmake).
inline constexpr std::string_view PACKED_LINKS_FILE = "velmora_links.txt";

// Makes every listed copy under `root` a link to its original; a pair that
// leaves the root, names a missing original or a copy that already exists is
// passed over. Returns how many links were made.
int link_packed_twins(const std::filesystem::path& root);

}  // namespace velmora
