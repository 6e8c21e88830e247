/*
 * Turns MP3 bytes held in memory into stereo float frames through mpg123. Opening a sound reads
 * the file whole and runs one throwaway decoder over it for the rate and length, then hands back a
 * Sound whose opener builds a new stream on each call. The streams share the bytes, but each has
 * its own read position and decoder, so they do not disturb one another. Built without
 * VELMORA_HAVE_MPG123, it reports no support and gives null.
 */
#include "engine/audio/mp3_stream.h"

#include <cstring>
#include <fstream>
#include <iterator>

#ifdef VELMORA_HAVE_MPG123
#include <mpg123.h>
#endif

namespace velmora {

#ifdef VELMORA_HAVE_MPG123
namespace {

using Bytes = std::shared_ptr<const std::vector<uint8_t>>;

// The reader over the file's bytes in memory.
struct Source {
    Bytes bytes;
    std::size_t at = 0;
};

mpg123_ssize_t read_source(void* handle, void* out, size_t n) {
    auto* s = static_cast<Source*>(handle);
    const std::size_t left = s->bytes->size() - s->at;
    const std::size_t take = std::min(n, left);
    std::memcpy(out, s->bytes->data() + s->at, take);
    s->at += take;
    return static_cast<mpg123_ssize_t>(take);
}

// A target outside the bytes is refused and leaves `at` alone, so `at` never passes the size and
// the subtraction in read_source cannot wrap. In 1000 bytes, SEEK_END with -128 lands on 872.
off_t seek_source(void* handle, off_t offset, int whence) {
    auto* s = static_cast<Source*>(handle);
    const off_t size = static_cast<off_t>(s->bytes->size());
    off_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<off_t>(s->at) + offset : size + offset;
    if (to < 0 || to > size) return -1;
    s->at = static_cast<std::size_t>(to);
    return to;
}

struct HandleDeleter {
    void operator()(mpg123_handle* h) const {
        mpg123_close(h);
        mpg123_delete(h);
    }
};
using Handle = std::unique_ptr<mpg123_handle, HandleDeleter>;

// A decoder opened on the bytes, set for stereo float output; null when
// they hold no MP3.
Handle open_decoder(Source& src, long* rate) {
    // The static runs mpg123_init once per process; if that fails, each later open fails too.
    static const bool initialised = mpg123_init() == MPG123_OK;
    if (!initialised) return nullptr;
    int err = 0;
    Handle h(mpg123_new(nullptr, &err));
    if (!h) return nullptr;
    mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS | MPG123_FORCE_STEREO | MPG123_FORCE_FLOAT, 0);
    // Clears the accepted formats, then allows stereo float at each supported rate, so the file
    // keeps its own rate and only the sample layout is fixed.
    mpg123_format_none(h.get());
    const long* rates = nullptr;
    std::size_t count = 0;
    mpg123_rates(&rates, &count);
    for (std::size_t i = 0; i < count; ++i) mpg123_format(h.get(), rates[i], MPG123_STEREO, MPG123_ENC_FLOAT_32);
    if (mpg123_replace_reader_handle(h.get(), &read_source, &seek_source, nullptr) != MPG123_OK) return nullptr;
    // A rewind passes in a source already read to its end, so it must go back to 0 before the
    // decoder opens.
    src.at = 0;
    if (mpg123_open_handle(h.get(), &src) != MPG123_OK) return nullptr;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(h.get(), rate, &channels, &encoding) != MPG123_OK || channels != 2 ||
        encoding != MPG123_ENC_FLOAT_32 || *rate <= 0) {
        return nullptr;
    }
    return h;
}

class Mp3Stream : public SoundStream {
public:
    explicit Mp3Stream(Bytes bytes) { src_.bytes = std::move(bytes); }
    bool open() {
        long rate = 0;
        // The handle keeps the address of `src_`, so an opened stream must stay where it is in
        // memory. A failed open leaves `h_` null, and read() then returns 0.
        h_ = open_decoder(src_, &rate);
        return h_ != nullptr;
    }
    std::size_t read(float* out, std::size_t frames) override {
        if (!h_) return 0;
        std::size_t got = 0;
        while (got < frames) {
            std::size_t done = 0;
            const int r = mpg123_read(h_.get(), reinterpret_cast<unsigned char*>(out + 2 * got),
                                      (frames - got) * 2 * sizeof(float), &done);
            got += done / (2 * sizeof(float));
            // A new-format result may carry no samples yet is not the end, so the loop goes on.
            if (r == MPG123_NEW_FORMAT || (r == MPG123_OK && done > 0)) continue;
            if (r != MPG123_OK) break;  // the end, or a damaged file: it ends here
            if (done == 0) break;
        }
        return got;
    }
    // Opened afresh, the decoder gives exactly the frames of the first pass.
    bool rewind() override { return open(); }

private:
    Source src_;
    Handle h_;
};

bool looks_like_mp3(const std::vector<uint8_t>& b) {
    if (b.size() >= 3 && b[0] == 'I' && b[1] == 'D' && b[2] == '3') return true;
    return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;  // a frame's sync word
}

}  // namespace

bool mp3_streams_supported() { return true; }

SoundRef open_mp3_sound(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return nullptr;
    auto bytes = std::make_shared<std::vector<uint8_t>>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (!looks_like_mp3(*bytes)) return nullptr;
    // One decoder now, to learn the rate and the length and to be sure the
    // file decodes.
    Source probe{bytes, 0};
    long rate = 0;
    Handle h = open_decoder(probe, &rate);
    // The scan walks the whole file, so the length is counted from its frames and not estimated
    // from the first ones.
    if (!h || mpg123_scan(h.get()) != MPG123_OK) return nullptr;
    const off_t length = mpg123_length(h.get());
    if (length <= 0) return nullptr;
    Bytes shared = std::move(bytes);
    // The captured pointer keeps the bytes alive as long as the opener exists; each stream then
    // holds its own reference.
    StreamOpener opener = [shared]() -> std::unique_ptr<SoundStream> {
        auto s = std::make_unique<Mp3Stream>(shared);
        if (!s->open()) return nullptr;
        return s;
    };
    return std::make_shared<Sound>(std::move(opener), static_cast<int>(rate), static_cast<std::size_t>(length), file.string());
}

#else

bool mp3_streams_supported() { return false; }
SoundRef open_mp3_sound(const std::filesystem::path&) { return nullptr; }

#endif

}  // namespace velmora
