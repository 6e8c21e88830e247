// The web build's preloaded data holds each distinct file once: a file
// whose bytes repeat another's (the intro's frames are the same pictures
// for both languages) is listed in a links file instead, and made at start
// as a link to the one that was packed.
#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace velmora {

// The links file at the resource root, one "COPY ORIGINAL" pair of relative
// paths a line (written by cmake/web_stage.cmake).
inline constexpr std::string_view PACKED_LINKS_FILE = "velmora_links.txt";

// Makes every listed copy under `root` a link to its original; a pair that
// leaves the root, names a missing original or a copy that already exists is
// passed over. Returns how many links were made.
int link_packed_twins(const std::filesystem::path& root);

}  // namespace velmora

namespace velmora {

// The packages a browser fetches after the first frame (scripts/web/pack.mjs
// makes them): "pet" (what the onboarding and the pet screen show, and the
// music), "intro" (the intro's frames and voice) and "more" (the walk, the
// bath, the care book, the grown dog). A screen that needs one opens only
// once it is in.
// The packages the screen at `scene_path` needs before it opens: a scene's
// path, or one of the pet screen's own screens ("pet/walk", "pet/bath",
// "pet/book").
std::vector<std::string_view> packages_for_scene(std::string_view scene_path);

// How much of the packages the screen at `scene_path` needs has arrived,
// from 0 to 1 (by bytes); 1 once all are in, and always off the web or
// when the page fetches no such package.
double scene_packages_arrived(std::string_view scene_path);

}  // namespace velmora
