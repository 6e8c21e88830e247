// A small INI-style settings file: "[section]" headers and "key = value"
// lines; ';' and '#' start comments. Reading never fails: a malformed line is
// skipped. Writing keeps the order in which sections and keys first appeared.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace velmora {

class IniFile {
public:
    // A settings file is a few lines; a longer one is not ours.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;

    static IniFile parse(std::string_view text);
    // Empty when the file is missing or cannot be read (the latter logged).
    static IniFile load(const std::filesystem::path& file);

    std::optional<std::string> get(std::string_view section, std::string_view key) const;
    // true/false (also 1/0, yes/no, on/off, any case); none otherwise.
    std::optional<bool> get_bool(std::string_view section, std::string_view key) const;
    void set(std::string_view section, std::string_view key, std::string_view value);
    void set_bool(std::string_view section, std::string_view key, bool v) { set(section, key, v ? "true" : "false"); }

    std::string to_string() const;
    // Written atomically (temporary file renamed over); false on failure.
    bool save(const std::filesystem::path& file) const;

private:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> keys;
    };
    std::vector<Section> sections_;
    Section* find(std::string_view name);
    const Section* find(std::string_view name) const;
};

}  // namespace velmora
