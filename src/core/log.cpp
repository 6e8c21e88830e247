/*
 * Passes each line to the installed sink, or else to standard error with a prefix.
 */
#include "core/log.h"

#include <cstdio>
#include <string>
#include <utility>

namespace velmora {
namespace {

LogSink& sink() {
    static LogSink s;
    return s;
}

}  // namespace

void log_line(std::string_view line) {
    if (sink()) {
        sink()(line);
        return;
    }
    // Assembled first, so prefix, text and newline go to one fwrite.
    std::string out = "velmora: ";
    out += line;
    out += '\n';
    std::fwrite(out.data(), 1, out.size(), stderr);
    std::fflush(stderr);
}

LogSink set_log_sink(LogSink s) { return std::exchange(sink(), std::move(s)); }

}  // namespace velmora
