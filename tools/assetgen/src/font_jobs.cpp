// The game font: a rounded, friendly face with Cyrillic, installed under the
// name the game loads, with its licence beside it.
#include <filesystem>

#include "registry.h"

namespace velmora::art {

namespace {
// Bold reads best at the sizes the UI uses and stays round and friendly.
constexpr const char* GAME_FONT = "700Bold/Nunito_700Bold.ttf";
// The heavier weight the engine uses for headings and buttons.
constexpr const char* BOLD_FONT = "800ExtraBold/Nunito_800ExtraBold.ttf";
constexpr const char* LICENCE = "LICENSE_FONT";

JobFn copy_of(std::string src) {
    return [src](const JobContext&, const std::string& tmp) {
        std::error_code ec;
        std::filesystem::copy_file(src, tmp, std::filesystem::copy_options::overwrite_existing, ec);
        return !ec;
    };
}
}  // namespace

void register_font(Registry& r) {
    std::string font = r.font_dir + "/" + GAME_FONT;
    std::string bold = r.font_dir + "/" + BOLD_FONT;
    std::string lic = r.font_dir + "/" + LICENCE;
    r.graph.set_module_sources("font", {"tools/assetgen/src/font_jobs.cpp", font, bold, lic});
    r.add("assets/fonts/fredoka.ttf", "font", "copy regular", copy_of(font));
    r.add("assets/fonts/fredoka_bold.ttf", "font", "copy bold", copy_of(bold));
    r.add("assets/fonts/fredoka_OFL.txt", "font", "copy licence", copy_of(lic));
}

}  // namespace velmora::art
