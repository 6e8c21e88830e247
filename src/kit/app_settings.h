// The web addresses the game uses (version manifest host, quit page, help
// links), read from the settings file shipped beside the program.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmora {

struct AppSettings {
    static constexpr const char* FILE_NAME = "velmora.ini";  // in the resource root

    std::string version_host;
    std::string quit_url;
    std::string help_roadmap_url;
    std::string help_report_bug_url;
    std::string help_contact_url;

    // A missing file or key leaves that address empty (the feature that needs
    // it then does nothing).
    static AppSettings load(const std::filesystem::path& file);
    static AppSettings parse(std::string_view text);
};

}  // namespace velmora
