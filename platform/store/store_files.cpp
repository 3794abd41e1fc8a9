#include "platform/store/store_files.h"

#include <fcntl.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/store/pref_store.h"

namespace rs {
namespace fs = std::filesystem;

namespace {
fs::path WithSuffix(const fs::path& file, const std::string& suffix) {
    fs::path out = file;
    out += suffix;
    return out;
}

bool Exists(const fs::path& p) {
    std::error_code ec;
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
}  // namespace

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

bool IsEmptyFile(const fs::path& file) {
    std::error_code ec;
    return fs::is_regular_file(file, ec) && fs::file_size(file, ec) == 0 && !ec;
}

bool HasSideFiles(const fs::path& file) {
    return Exists(WithSuffix(file, "-wal")) || Exists(WithSuffix(file, "-shm"));
}

std::optional<fs::path> MoveAside(const fs::path& file, std::string& error) {
    const std::string base = ".corrupt-" + LocalStamp();
    fs::path aside;
    for (int n = 1;; ++n) {
        aside = WithSuffix(file, n == 1 ? base : base + "-" + std::to_string(n));
        if (!Exists(aside) && !Exists(WithSuffix(aside, "-wal")) && !Exists(WithSuffix(aside, "-shm"))) break;
    }
    // Side files go first: a WAL left behind would be replayed into the fresh database.
    for (const char* suffix : {"-wal", "-shm"}) {
        const fs::path side = WithSuffix(file, suffix);
        if (!Exists(side)) continue;
        std::error_code ec;
        fs::rename(side, WithSuffix(aside, suffix), ec);
        if (ec) {
            error = "cannot rename " + side.string() + ": " + ec.message();
            return std::nullopt;
        }
    }
    std::error_code ec;
    if (Exists(file)) fs::rename(file, aside, ec);
    if (ec) {
        error = "cannot rename " + file.string() + ": " + ec.message();
        return std::nullopt;
    }
    SyncDir(file.parent_path());
    return aside;
}

void SyncDir(const fs::path& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace rs
