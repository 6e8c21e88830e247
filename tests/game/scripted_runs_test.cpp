// The game and velmora-sim as processes, driven by scripts the way a test
// harness or a player's second window would: one game per data folder, runs
// that a signal ends, a capped `frames`, and no start without a data folder
// of its own.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/data_dir_lock.h"
#include "services/game_data.h"

namespace velmora {
namespace {

namespace fs = std::filesystem;

fs::path build_dir() {
    const char* b = std::getenv("VELMORA_BUILD_DIR");
    return b ? fs::path(b) : fs::current_path();
}

fs::path fresh_dir(const std::string& name) {
    const fs::path d = fs::temp_directory_path() / ("velmora-runs-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}

// A running program: its script on standard input, its output read back.
class Program {
public:
    Program(std::vector<std::string> argv, const fs::path& cwd) {
        int in[2], out[2], err[2];
        if (::pipe(in) != 0 || ::pipe(out) != 0 || ::pipe(err) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(in[0], 0);
            ::dup2(out[1], 1);
            ::dup2(err[1], 2);
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1]}) ::close(fd);
            if (::chdir(cwd.c_str()) != 0) ::_exit(120);
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<char*> args;
            for (auto& a : argv) args.push_back(a.data());
            args.push_back(nullptr);
            ::execv(args[0], args.data());
            ::_exit(121);
        }
        ::close(in[0]);
        ::close(out[1]);
        ::close(err[1]);
        in_ = in[1];
        out_ = out[0];
        err_ = err[0];
    }
    ~Program() {
        if (pid_ > 0 && !status_) {
            ::kill(pid_, SIGKILL);
            wait_for_end(10);
        }
        for (int fd : {in_, out_, err_}) {
            if (fd >= 0) ::close(fd);
        }
    }
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    void send(const std::string& lines) {
        std::string_view rest = lines;
        while (!rest.empty()) {
            const ssize_t n = ::write(in_, rest.data(), rest.size());
            if (n <= 0) return;
            rest.remove_prefix(static_cast<std::size_t>(n));
        }
    }
    void close_input() {
        ::close(in_);
        in_ = -1;
    }
    // Waits for `lines` lines of standard output (false on a timeout or the end).
    bool wait_for_lines(std::size_t lines, double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (count_lines() < lines) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            if (left.count() <= 0 || !read_some(out_, stdout_, static_cast<int>(left.count()))) return false;
        }
        return true;
    }
    // The exit status (or 128 + the signal that ended it); nothing when the
    // program is still running after `seconds`.
    std::optional<int> wait_for_end(double seconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            int status = 0;
            const pid_t r = ::waitpid(pid_, &status, WNOHANG);
            if (r == pid_) {
                status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
                drain();
                return status_;
            }
            if (std::chrono::steady_clock::now() > until) return std::nullopt;
            read_some(out_, stdout_, 20);
            read_some(err_, stderr_, 0);
        }
    }
    void signal(int s) { ::kill(pid_, s); }
    const std::string& out() const { return stdout_; }
    const std::string& err() const { return stderr_; }

private:
    std::size_t count_lines() const { return static_cast<std::size_t>(std::count(stdout_.begin(), stdout_.end(), '\n')); }
    static bool read_some(int fd, std::string& into, int timeout_ms) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, timeout_ms) <= 0) return timeout_ms == 0;
        char buf[4096];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        into.append(buf, static_cast<std::size_t>(n));
        return true;
    }
    void drain() {
        char buf[4096];
        for (auto [fd, into] : {std::pair<int, std::string*>{out_, &stdout_}, {err_, &stderr_}}) {
            ssize_t n;
            while ((n = ::read(fd, buf, sizeof buf)) > 0) into->append(buf, static_cast<std::size_t>(n));
        }
    }

    pid_t pid_ = -1;
    int in_ = -1, out_ = -1, err_ = -1;
    std::optional<int> status_;
    std::string stdout_, stderr_;
};

std::vector<std::string> game_args(const fs::path& data_dir) {
    return {(build_dir() / "velmora").string(), "--headless", "--assets", build_dir().string(), "--data-dir",
            data_dir.string(), "--script", "-"};
}

nlohmann::json read_save(const fs::path& dir) {
    std::ifstream in(dir / GameData::SAVE_FILE_NAME);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return nlohmann::json::parse(text, nullptr, false);
}

// Two windows on one data folder: the second is refused at once with one
// line, and the first one's progress is what the folder keeps. SIGTERM ends
// the first while its `frames` line runs.
TEST(ScriptedRuns, ASecondGameOnTheFolderIsRefusedAndTheFirstOnesValueKept) {
    const fs::path dir = fresh_dir("two"), cwd = fresh_dir("two-cwd");
    Program first(game_args(dir), cwd);
    first.send("start\ncall create_pet beagle Rex\nset treats 77\ncall save_game\nprint treats\nframes 5000000\n");
    ASSERT_TRUE(first.wait_for_lines(1, 60)) << first.err();
    EXPECT_EQ(nlohmann::json::parse(first.out(), nullptr, false), nlohmann::json::object({{"treats", 77}}));

    Program second(game_args(dir), cwd);
    second.send("start\ncall create_pet beagle Other\ncall save_game\n");
    second.close_input();
    const std::optional<int> refused = second.wait_for_end(60);
    ASSERT_TRUE(refused) << "the second game ran on";
    EXPECT_EQ(*refused, 1);
    EXPECT_EQ(second.out(), "");
    EXPECT_EQ(std::count(second.err().begin(), second.err().end(), '\n'), 1) << second.err();
    EXPECT_NE(second.err().find("already running with the data folder " + dir.string()), std::string::npos)
        << second.err();
    EXPECT_EQ(read_save(dir)["treats"], 77);

    // The first is still in its long `frames` line: SIGTERM ends it.
    first.signal(SIGTERM);
    const std::optional<int> ended = first.wait_for_end(30);
    ASSERT_TRUE(ended) << "SIGTERM did not end a run in `frames`";
    EXPECT_EQ(*ended, 128 + SIGTERM);
    EXPECT_NE(first.err().find("line 6: stopped by SIGTERM"), std::string::npos) << first.err();
    EXPECT_EQ(read_save(dir)["treats"], 77);
    EXPECT_TRUE(fs::is_empty(cwd)) << "a file was written to the working directory";
}

// A game killed outright leaves no lock behind; SIGINT ends a run as
// SIGTERM does, and velmora-sim waiting for its next line too.
TEST(ScriptedRuns, SignalsEndRunsAndAKilledGameBlocksNoStart) {
    const fs::path dir = fresh_dir("signals"), cwd = fresh_dir("signals-cwd");
    {
        Program killed(game_args(dir), cwd);
        killed.send("start\ncall create_pet beagle Rex\nprint treats\nframes 5000000\n");
        ASSERT_TRUE(killed.wait_for_lines(1, 60)) << killed.err();
        killed.signal(SIGKILL);
        ASSERT_TRUE(killed.wait_for_end(30));
    }
    Program next(game_args(dir), cwd);
    next.send("start\nprint exists\nwait 86400\n");
    ASSERT_TRUE(next.wait_for_lines(1, 60)) << "a killed game's lock blocked the start: " << next.err();
    EXPECT_EQ(nlohmann::json::parse(next.out(), nullptr, false)["exists"], true);
    next.signal(SIGINT);
    const std::optional<int> ended = next.wait_for_end(30);
    ASSERT_TRUE(ended) << "SIGINT did not end a run in `wait`";
    EXPECT_EQ(*ended, 128 + SIGINT);
    EXPECT_NE(next.err().find("stopped by SIGINT"), std::string::npos) << next.err();

    // velmora-sim waiting on standard input, then in a long run.
    const fs::path sim_dir = fresh_dir("sim");
    for (const char* stuck : {"", "run 99999999 1\n"}) {
        Program sim({(build_dir() / "velmora-sim").string(), "--data-dir", sim_dir.string()}, cwd);
        sim.send(std::string("start\nprint exists\n") + stuck);
        ASSERT_TRUE(sim.wait_for_lines(1, 30)) << sim.err();
        sim.signal(SIGTERM);
        const std::optional<int> sim_end = sim.wait_for_end(30);
        ASSERT_TRUE(sim_end) << "SIGTERM did not end velmora-sim (" << (*stuck ? "running" : "reading") << ")";
        EXPECT_EQ(*sim_end, 128 + SIGTERM);
    }
}

TEST(ScriptedRuns, FramesIsCappedLikeWaitAndNoStartWithoutAFolderOfItsOwn) {
    const fs::path dir = fresh_dir("cap"), cwd = fresh_dir("cap-cwd");
    {
        Program run(game_args(dir), cwd);
        run.send("frames 5184001\n");
        run.close_input();
        const std::optional<int> status = run.wait_for_end(30);
        ASSERT_TRUE(status) << "an uncapped `frames` ran on";
        EXPECT_EQ(*status, 2);
        EXPECT_NE(run.err().find("line 1: not a number of frames from 0 to 5184000"), std::string::npos) << run.err();
    }
    // A --data-dir that is a dangling link or a plain file: one line, status 1,
    // nothing written where the game was started.
    fs::create_symlink(cwd / "gone", dir / "dangling");
    std::ofstream(dir / "plain") << "x";
    for (const fs::path& bad : {dir / "dangling", dir / "plain"}) {
        Program run(game_args(bad), cwd);
        run.send("start\ncall create_pet beagle Rex\ncall save_game\n");
        run.close_input();
        const std::optional<int> status = run.wait_for_end(30);
        ASSERT_TRUE(status);
        EXPECT_EQ(*status, 1) << bad;
        EXPECT_EQ(std::count(run.err().begin(), run.err().end(), '\n'), 1) << run.err();
        EXPECT_NE(run.err().find("velmora: " + bad.string()), std::string::npos) << run.err();
        EXPECT_TRUE(fs::is_empty(cwd)) << bad << ": written to the working directory";
        EXPECT_FALSE(fs::exists(cwd / "gone"));
    }
}

}  // namespace
}  // namespace velmora
