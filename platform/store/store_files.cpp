/*
 * Holds a data folder under a lock, finds where that folder is, and reads, copies or renames a
 * store file together with its side files. ReadWholeFile supplies the bytes that CopyFileSynced
 * writes, and CopyAside is built on that copy. MoveAside renames instead of copying. Both take
 * their target from AsideName and finish with SyncDir, so the new names reach the disk after the
 * data. The one state kept between calls is the descriptor inside FolderLock.
 */
#include "platform/store/store_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "platform/store/pref_store.h"

namespace rs {
namespace fs = std::filesystem;

namespace {
bool Exists(const fs::path& p) {
    std::error_code ec;
    // Links are not followed, so a link whose target is gone still counts as taken; a rename onto
    // that name would replace it.
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

std::string LocalStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// Reads errno at the moment of the call, so callers build the message before close() or anything
// else that may overwrite it.
std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }
}  // namespace

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = other.fd_;
        // Leaves the source empty, so its destructor does not close the descriptor that now
        // carries the lock here.
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor releases the flock
}

FolderLock FolderLock::Take(const fs::path& dir, Result& result, std::string& error) {
    FolderLock lock;
    // A read-only descriptor is enough for an exclusive flock. Without O_CLOEXEC, a program
    // started by this process would inherit the descriptor and could keep the folder locked after
    // the game ends.
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        result = Result::Unsupported;
        error = Errno("cannot open " + dir.string());
        return lock;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Only EWOULDBLOCK means that someone else has the lock. Any other failure, such as a file
        // system without flock, must not be taken for a second running game.
        result = errno == EWOULDBLOCK ? Result::HeldElsewhere : Result::Unsupported;
        error = Errno("cannot lock " + dir.string());
        ::close(fd);
        return lock;
    }
    // Stored only once the flock has succeeded, so held() is true only for a locked folder.
    lock.fd_ = fd;
    result = Result::Taken;
    return lock;
}

// Lives here with the other file-system chores; declared in pref_store.h for the host.
fs::path DefaultDataDir() {
    // Relative values of XDG_DATA_HOME are to be ignored, as the XDG base directory rules say.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "roadside";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        const passwd* user = getpwuid(getuid());
        home = user ? user->pw_dir : nullptr;
    }
    // No home at all: keep the data beside the working folder rather than nowhere.
    if (!home || !*home) return fs::path("roadside");
    return fs::path(home) / ".local" / "share" / "roadside";
}

fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

std::string FileKind(const fs::path& file) {
    std::error_code ec;
    switch (fs::status(file, ec).type()) {
        case fs::file_type::not_found: return "missing";
        case fs::file_type::regular: return "a regular file";
        case fs::file_type::directory: return "a directory, not a file";
        case fs::file_type::fifo: return "a named pipe, not a file";
        case fs::file_type::character: return "a character device, not a file";
        case fs::file_type::block: return "a block device, not a file";
        case fs::file_type::socket: return "a socket, not a file";
        default: return "not a regular file";
    }
}

bool IsUnusableFile(const fs::path& file) {
    std::error_code ec;
    const fs::file_type type = fs::status(file, ec).type();
    // A status that could not be obtained (type none) is not counted as unusable; opening the file
    // then reports the actual error.
    return type != fs::file_type::not_found && type != fs::file_type::regular && type != fs::file_type::none;
}

bool IsEmptyFile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec;
}

bool IsNonEmptyFile(const fs::path& file) {
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return false;
    const auto size = fs::file_size(file, ec);
    // file_size returns the largest possible value on failure, which would pass as non-empty if ec
    // were not checked first.
    return !ec && size > 0;
}

std::optional<std::string> ReadWholeFile(const fs::path& file, std::string& error) {
    // Without waiting: a named pipe or a device would otherwise hold the open or the reads for
    // good. Only a regular file is read.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // A missing -wal thus reads the same as an emptied one, and callers need no separate check
        // for it.
        if (errno == ENOENT) return std::string();
        error = Errno("cannot read " + file.string());
        return std::nullopt;
    }
    struct stat info {};
    // Tests the descriptor, not the name, so the answer holds for the very thing being read even
    // if the name is replaced meanwhile.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        error = "cannot read " + file.string() + ": " + FileKind(file);
        ::close(fd);
        return std::nullopt;
    }
    std::string out;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Errno("cannot read " + file.string());
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool CopyFileSynced(const fs::path& from, const fs::path& to, std::string& error) {
    const std::optional<std::string> bytes = ReadWholeFile(from, error);
    if (!bytes) return false;
    // Not waiting for a reader if a named pipe stands under the copy's name.
    const int fd = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        error = Errno("cannot create " + to.string());
        return false;
    }
    std::size_t done = 0;
    // A write may take fewer bytes than asked: if 60000 of 100000 are taken, the next round offers
    // the remaining 40000 from offset 60000. An empty source skips the loop and still gives a
    // synced, empty copy.
    while (done < bytes->size()) {
        const ssize_t n = ::write(fd, bytes->data() + done, bytes->size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        done += static_cast<std::size_t>(n);
    }
    // After a failed write, the size test stops fsync from running, so errno still tells why the
    // write failed.
    const bool ok = done == bytes->size() && ::fsync(fd) == 0;
    if (!ok) error = Errno("cannot write " + to.string());
    ::close(fd);
    if (!ok) {
        std::error_code ec;
        fs::remove(to, ec);
    }
    return ok;
}

fs::path AsideName(const fs::path& file) {
    const std::string base = ".corrupt-" + LocalStamp();
    for (int n = 1;; ++n) {
        fs::path aside = WithSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
        // All three names must be free, because a rename silently replaces a file already there.
        // The first try is the bare stamp, the second adds "-2".
        if (!Exists(aside) && !Exists(WithSuffix(aside, "-wal")) && !Exists(WithSuffix(aside, "-shm"))) return aside;
    }
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const fs::path aside = AsideName(file);
    // Side files go first: a WAL left behind would be replayed into the fresh database. An empty
    // one holds nothing and stays (the store keeps its log file between runs).
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = WithSuffix(file, suffix);
        if (!Exists(side) || (std::string(suffix) == "-wal" && IsEmptyFile(side))) continue;
        std::error_code ec;
        fs::rename(side, WithSuffix(aside, suffix), ec);
        if (ec) {
            error = "cannot rename " + side.string() + ": " + ec.message();
            // The main file has not been touched yet at this point, so it keeps its name when a
            // side file cannot be moved.
            return std::nullopt;
        }
    }
    std::error_code ec;
    // The main file may be absent when only a stray log is being set aside; the returned name then
    // has just its side files beside it.
    if (Exists(file)) fs::rename(file, aside, ec);
    if (ec) {
        error = "cannot rename " + file.string() + ": " + ec.message();
        return std::nullopt;
    }
    SyncDir(file.parent_path());
    return aside;
}

std::optional<fs::path> CopyAside(const fs::path& file, std::string& error) {
    const fs::path aside = AsideName(file);
    if (!CopyFileSynced(file, aside, error)) return std::nullopt;
    const fs::path wal = WithSuffix(file, "-wal");
    // The -shm file is not copied, since SQLite can rebuild that index from the log. If the log
    // copy fails, the main copy goes too, as it would lack the changes held in the log.
    if (IsNonEmptyFile(wal) && !CopyFileSynced(wal, WithSuffix(aside, "-wal"), error)) {
        std::error_code ec;
        fs::remove(aside, ec);
        return std::nullopt;
    }
    SyncDir(file.parent_path());
    return aside;
}

void SyncDir(const fs::path& dir) {
    // A bare file name has an empty parent path, which stands for the working folder.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace rs
