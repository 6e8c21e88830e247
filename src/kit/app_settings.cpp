/*
 * Reads the game's web addresses from an INI file or from INI text. Both entry points go through
 * from_ini, so an address added there is filled in whichever way the settings were obtained.
 */
#include "kit/app_settings.h"

#include "platform/ini_file.h"

namespace velmora {
namespace {

AppSettings from_ini(const IniFile& ini) {
    AppSettings s;
    auto get = [&](std::string_view section, std::string_view key) { return ini.get(section, key).value_or(""); };
    s.version_host = get("update", "version_host");
    s.quit_url = get("web", "quit_url");
    s.help_roadmap_url = get("web", "help_roadmap_url");
    s.help_report_bug_url = get("web", "help_report_bug_url");
    s.help_contact_url = get("web", "help_contact_url");
    return s;
}

}  // namespace

AppSettings AppSettings::load(const std::filesystem::path& file) { return from_ini(IniFile::load(file)); }

AppSettings AppSettings::parse(std::string_view text) { return from_ini(IniFile::parse(text)); }

}  // namespace velmora
