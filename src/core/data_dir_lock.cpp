/*
 * Locks a file in the data folder with flock and ties the lock to an open descriptor: take() opens
 * and locks, the returned object owns the descriptor, and closing it lets go.
 */
#include "core/data_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace velmora {

DataDirLock::~DataDirLock() {
    if (fd_ >= 0) ::close(fd_);
}

// The source is left at -1, so its destructor cannot close the descriptor that moved here.
DataDirLock::DataDirLock(DataDirLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), busy_(std::exchange(other.busy_, false)) {}

DataDirLock& DataDirLock::operator=(DataDirLock&& other) noexcept {
    if (this != &other) {
        // The lock held so far is released first; overwriting fd_ alone would leak it.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        busy_ = std::exchange(other.busy_, false);
    }
    return *this;
}

DataDirLock DataDirLock::take(const std::filesystem::path& dir, std::string* why) {
    DataDirLock lock;
    const std::filesystem::path file = dir / LOCK_FILE_NAME;
    // Never through a link; the file's content is never read or written.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
    if (fd < 0) {
        if (why) *why = "cannot open the lock file " + file.string() + " (" + std::strerror(errno) + ")";
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before close(), which may change errno.
        const int error = errno;
        ::close(fd);
        // Only EWOULDBLOCK means another holder; after other failures busy() stays false.
        lock.busy_ = error == EWOULDBLOCK;
        if (why) {
            *why = error == EWOULDBLOCK ? "another Velmora is already running with the data folder " + dir.string()
                                        : "cannot lock " + file.string() + " (" + std::strerror(error) + ")";
        }
        return lock;
    }
    lock.fd_ = fd;
    return lock;
}

}  // namespace velmora
