// For tests of the game's own files under trouble (a save that cannot be
// written, something else standing where a file should be): the log lines
// written meanwhile, and a body run in a child process that an alarm ends if
// it blocks.
#pragma once

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/log.h"

namespace velmora::test_support {

// Collects the log lines written while it lives.
struct LogCapture {
    std::vector<std::string> lines;
    LogSink previous;
    LogCapture() {
        previous = set_log_sink([this](std::string_view l) { lines.emplace_back(l); });
    }
    ~LogCapture() { set_log_sink(std::move(previous)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
};

// A full disk for as long as it lives: files of this process cannot grow
// past `bytes` (the soft file-size limit; the save code ignores SIGXFSZ and
// sees the write fail). Works without mounting anything and as root.
struct FileSizeLimit {
    rlimit previous{};
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &previous);
        rlimit limited = previous;
        limited.rlim_cur = bytes;
        EXPECT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
    }
    ~FileSizeLimit() { ::setrlimit(RLIMIT_FSIZE, &previous); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};

// Runs `body` in a child process that an alarm ends after a few seconds, so
// a read that blocks fails the test instead of hanging it. The child's exit
// status is the number of failed checks.
inline void within_seconds(const std::function<int()>& body) {
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::alarm(5);
        ::_exit(body());
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                   << " (a blocked read is ended by SIGALRM)";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "checks failed in the child";
}

}  // namespace velmora::test_support
