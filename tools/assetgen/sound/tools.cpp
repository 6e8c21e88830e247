#include "tools.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <sstream>

namespace velmora::soundgen {

namespace {
std::string drain(int fd) {
    std::string s;
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        s.append(buf, std::size_t(n));
    }
    return s;
}
}  // namespace

int run_tool(const std::vector<std::string>& argv, std::string* out, std::string* err) {
    if (argv.empty()) return -1;
    int out_pipe[2] = {-1, -1}, err_pipe[2] = {-1, -1};
    if (out && ::pipe(out_pipe) != 0) return -1;
    if (err && ::pipe(err_pipe) != 0) return -1;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return -1;
    if (pid == 0) {
        const int devnull = ::open("/dev/null", O_RDWR);
        ::dup2(devnull, 0);
        ::dup2(out ? out_pipe[1] : devnull, 1);
        ::dup2(err ? err_pipe[1] : devnull, 2);
        if (out) { ::close(out_pipe[0]); ::close(out_pipe[1]); }
        if (err) { ::close(err_pipe[0]); ::close(err_pipe[1]); }
        ::execvp(args[0], args.data());
        ::_exit(127);
    }
    // Read both pipes; tools here print little, so reading one after the other
    // cannot fill the other pipe's buffer in practice, but stderr is read
    // while stdout is open only when both are asked for.
    if (out) ::close(out_pipe[1]);
    if (err) ::close(err_pipe[1]);
    if (out) { *out = drain(out_pipe[0]); ::close(out_pipe[0]); }
    if (err) { *err = drain(err_pipe[0]); ::close(err_pipe[0]); }
    int status = 0;
    if (::waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool have_tool(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::stringstream ss(path ? path : "/usr/bin:/bin");
    std::string dir;
    while (std::getline(ss, dir, ':')) {
        if (!dir.empty() && ::access((dir + "/" + name).c_str(), X_OK) == 0) return true;
    }
    return false;
}

std::string tool_version(const std::string& name) {
    if (!have_tool(name)) return "missing";
    std::string out, err;
    run_tool({name, "--version"}, &out, &err);
    std::string text = out.empty() ? err : out;
    // Skip blank lines; the first line with text names the version.
    std::stringstream ss(text);
    std::string line;
    while (std::getline(ss, line)) {
        if (line.find_first_not_of(" \t\r") != std::string::npos) return line;
    }
    return "unknown";
}

bool encode_mp3(const std::filesystem::path& wav, const std::filesystem::path& out, bool mono) {
    // VBR quality 2: transparent for these sounds; lame's LAME tag records the
    // encoder delay and padding, which the game's mpg123 decoder removes, so
    // the decoded sound has exactly the frames we wrote.
    std::vector<std::string> args{"lame", "--quiet", "--noreplaygain", "-V", "2"};
    if (mono) { args.push_back("-m"); args.push_back("m"); }
    args.push_back(wav.string());
    args.push_back(out.string());
    return run_tool(args) == 0;
}

bool encode_ogg(const std::filesystem::path& wav, const std::filesystem::path& out, std::size_t loop_frames) {
    std::vector<std::string> args{"oggenc", "-Q", "-s", "1", "-q", "5"};
    if (loop_frames > 0) {
        args.push_back("-c");
        args.push_back("LOOPSTART=0");
        args.push_back("-c");
        args.push_back("LOOPLENGTH=" + std::to_string(loop_frames));
    }
    args.push_back("-o");
    args.push_back(out.string());
    args.push_back(wav.string());
    return run_tool(args) == 0;
}

bool encode_buffer(const Buffer& samples, int channels, const std::filesystem::path& dir,
                   const std::filesystem::path& out, bool loop) {
    const std::filesystem::path wav = dir / "encode_input.wav";
    if (!write_wav16(wav, samples, channels)) return false;
    const std::string ext = out.extension().string();
    if (ext == ".mp3") return encode_mp3(wav, out, channels == 1);
    if (ext == ".ogg") return encode_ogg(wav, out, loop ? samples.size() / std::size_t(channels) : 0);
    return false;
}

}  // namespace velmora::soundgen
