// One game per data folder (see DataDirLock).
#pragma once

#include <filesystem>
#include <string>

namespace velmora {

// One game per data folder: an advisory lock on the file LOCK_FILE_NAME in
// it, held while this object lives and dropped by the system when the
// process ends, however it ends. A second game on the same folder gets
// none and says so instead of loading a save it would write over.
class DataDirLock {
public:
    static constexpr const char* LOCK_FILE_NAME = "velmora.lock";

    DataDirLock() = default;
    ~DataDirLock();
    DataDirLock(DataDirLock&& other) noexcept;
    DataDirLock& operator=(DataDirLock&& other) noexcept;
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

    // The lock on `dir`, or one that is not held with `why` saying why:
    // another game holds it (busy()), or the lock file cannot be made (a
    // read-only folder, where no game can save either).
    static DataDirLock take(const std::filesystem::path& dir, std::string* why = nullptr);
    bool held() const { return fd_ >= 0; }
    bool busy() const { return busy_; }

private:
    int fd_ = -1;
    bool busy_ = false;
};

}  // namespace velmora
