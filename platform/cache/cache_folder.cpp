/*
 * Recognises cache files by name and deletes the stale ones. Used stamps a file with the current
 * time and, once per folder and prefix in a run, calls Prune, which classifies each entry with
 * KindOf and judges its age by modification time. File system errors land in error codes, so a
 * folder that cannot be opened just yields nothing to remove.
 */
#include "platform/cache/cache_folder.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <set>
#include <system_error>
#include <utility>

namespace rs::cache {

namespace fs = std::filesystem;

FileKind KindOf(std::string_view prefix, const std::string& name) {
    // With a 4-character prefix the hex digits start at 4, ".bin" at 20, and a finished name is 24
    // long.
    const size_t digits = prefix.size(), bin = digits + 16, stem = bin + 4;
    if (name.size() < stem || name.compare(0, prefix.size(), prefix) != 0 || name.compare(bin, 4, ".bin") != 0)
        return FileKind::No;
    for (size_t i = digits; i < bin; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return FileKind::No;
    if (name.size() == stem) return FileKind::Kept;
    const std::string rest = name.substr(stem);  // ".<pid>.part"
    // The shortest valid tail is 7 characters: a dot, one digit and ".part".
    if (rest.size() < 7 || rest[0] != '.' || rest.compare(rest.size() - 5, 5, ".part") != 0) return FileKind::No;
    for (size_t i = 1; i + 5 < rest.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(rest[i]))) return FileKind::No;
    return FileKind::Part;
}

int Prune(const fs::path& folder, std::string_view prefix, const std::vector<fs::path>& inUse,
          const PruneRules& rules) {
    std::error_code ec;
    const fs::file_time_type now = fs::file_time_type::clock::now();
    struct Kept {
        fs::path path;
        fs::file_time_type used;
    };
    std::vector<Kept> kept;
    std::vector<fs::path> doomed;
    auto keep = [&](const fs::path& p) {
        return std::any_of(inUse.begin(), inUse.end(), [&](const fs::path& u) { return p.filename() == u.filename(); });
    };
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& p = it->path();
        FileKind kind = KindOf(prefix, p.filename().string());
        std::error_code fileEc;
        // is_regular_file follows links, so links are ruled out separately.
        if (kind == FileKind::No || !it->is_regular_file(fileEc) || it->is_symlink(fileEc)) continue;
        fs::file_time_type t = it->last_write_time(fileEc);
        // A file whose time cannot be read stays, since its age is unknown.
        if (fileEc || keep(p)) continue;
        if (kind == FileKind::Part) {
            if (now - t > rules.partAge) doomed.push_back(p);
        } else if (now - t > rules.unusedFor) {
            doomed.push_back(p);
        } else {
            kept.push_back({p, t});
        }
    }
    // The files in use count among the newest.
    size_t room = static_cast<size_t>(std::max(0, rules.keepNewest - static_cast<int>(inUse.size())));
    // With keepNewest 16 and one file in use, room is 15; of 18 kept files the 3 least recently
    // used go.
    if (kept.size() > room) {
        std::sort(kept.begin(), kept.end(), [](const Kept& a, const Kept& b) { return a.used > b.used; });
        for (size_t i = room; i < kept.size(); ++i) doomed.push_back(kept[i].path);
    }
    int removed = 0;
    for (const fs::path& p : doomed)
        if (fs::remove(p, ec)) ++removed;
    return removed;
}

void Used(const fs::path& folder, std::string_view prefix, const fs::path& file, const PruneRules& rules) {
    std::error_code ec;
    fs::last_write_time(file, fs::file_time_type::clock::now(), ec);
    static std::mutex mutex;
    static std::set<std::pair<fs::path, std::string>> pruned;
    {
        std::lock_guard lock(mutex);
        // Only the first insert of a pair succeeds, so later calls return here, even with other
        // rules. The lock ends before Prune, so no thread waits on another's disk work.
        if (!pruned.insert({folder, std::string(prefix)}).second) return;
    }
    Prune(folder, prefix, {file}, rules);
}

}  // namespace rs::cache
