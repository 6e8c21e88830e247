/*
 * Turns INI text into an ordered list of sections, each holding ordered key and value strings, and
 * writes it back. parse() hands each line it accepts to set(), so reading and later changes share
 * one rule: a repeated section is merged, and a repeated key takes the newest value in its old
 * place. Comments and skipped lines are not stored, so a load followed by a save drops them.
 */
#include "platform/ini_file.h"

#include <algorithm>
#include <cctype>

#include "core/log.h"
#include "services/save_file.h"

namespace velmora {
namespace {

// The cast matters: std::isspace is undefined for negative char values, which bytes above 127 can
// be. The '\r' of a Windows line end goes as white space too.
std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The reader trims white space and strips one pair of enclosing quotes: a
// value that would lose either is written inside quotes.
std::string quoted_if_needed(const std::string& v) {
    const bool loses_space = !v.empty() && (std::isspace(static_cast<unsigned char>(v.front())) ||
                                            std::isspace(static_cast<unsigned char>(v.back())));
    // A value of "a" with its quotes is written as ""a"", and the reader takes off just the outer
    // pair. A lone quote is left as it is, as the reader needs two characters to strip.
    const bool loses_quotes = v.size() >= 2 && v.front() == '"' && v.back() == '"';
    return loses_space || loses_quotes ? "\"" + v + "\"" : v;
}

}  // namespace

IniFile IniFile::parse(std::string_view text) {
    IniFile ini;
    std::string current;
    std::size_t pos = 0;
    // Text that ends in a newline gets one more pass with an empty line, which is skipped; pos
    // then passes size() and the loop ends.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = trim(text.substr(pos, end - pos));
        pos = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            const std::size_t close = line.find(']');
            // Text after the bracket is ignored. A header without ']' changes nothing, so the keys
            // below it still go to the section before.
            if (close != std::string_view::npos) current = std::string(trim(line.substr(1, close - 1)));
            continue;
        }
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = trim(line.substr(0, eq));
        // The first '=' splits the line, so "a=b=c" gives the key a and the value "b=c". A ';'
        // later in the line belongs to the value.
        std::string_view value = trim(line.substr(eq + 1));
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (!key.empty()) ini.set(current, key, value);
    }
    return ini;
}

IniFile IniFile::load(const std::filesystem::path& file) {
    const auto text = read_optional_file(file, MAX_FILE_BYTES);
    return text ? parse(*text) : IniFile{};
}

IniFile::Section* IniFile::find(std::string_view name) {
    for (Section& s : sections_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const IniFile::Section* IniFile::find(std::string_view name) const {
    for (const Section& s : sections_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

// Names are compared exactly, case included; only get_bool() folds case, and only that of the
// value.
std::optional<std::string> IniFile::get(std::string_view section, std::string_view key) const {
    if (const Section* s = find(section)) {
        for (const auto& [k, v] : s->keys) {
            if (k == key) return v;
        }
    }
    return std::nullopt;
}

std::optional<bool> IniFile::get_bool(std::string_view section, std::string_view key) const {
    const auto v = get(section, key);
    if (!v) return std::nullopt;
    const std::string l = lower(*v);
    if (l == "true" || l == "1" || l == "yes" || l == "on") return true;
    if (l == "false" || l == "0" || l == "no" || l == "off") return false;
    return std::nullopt;
}

void IniFile::set(std::string_view section, std::string_view key, std::string_view value) {
    Section* s = find(section);
    if (!s) {
        sections_.push_back(Section{std::string(section), {}});
        // Taken after push_back, which may move the whole vector and make earlier Section pointers
        // invalid.
        s = &sections_.back();
    }
    for (auto& [k, v] : s->keys) {
        if (k == key) {
            v = std::string(value);
            return;
        }
    }
    s->keys.emplace_back(std::string(key), std::string(value));
}

std::string IniFile::to_string() const {
    std::string out;
    for (const Section& s : sections_) {
        // Keys without a section read back as such only before the first
        // header; later they need an empty one.
        if (!s.name.empty() || !out.empty()) {
            if (!out.empty()) out += '\n';
            out += "[" + s.name + "]\n";
        }
        for (const auto& [k, v] : s.keys) out += k + "=" + quoted_if_needed(v) + "\n";
    }
    return out;
}

bool IniFile::save(const std::filesystem::path& file) const {
    std::string reason;
    if (write_file_atomically(file, to_string(), &reason)) return true;
    log_line("cannot write " + file.string() + " (" + reason + ")");
    return false;
}

}  // namespace velmora
