// The game's few diagnostic lines (a file that could not be read, a save
// that could not be written): one plain line each on standard error, or to
// a sink a test installs to read them back.
#pragma once

#include <functional>
#include <string_view>

namespace velmora {

using LogSink = std::function<void(std::string_view line)>;

void log_line(std::string_view line);

// Sends every line to `sink` (an empty sink restores standard error) and
// returns the sink it replaces.
LogSink set_log_sink(LogSink sink);

}  // namespace velmora
