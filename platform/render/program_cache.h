#pragma once
// Linked GL programs kept as the driver's own binaries (glGetProgramBinary), so a start after
// the first links its programs from the disk instead of compiling their sources. A file is
// named by a hash of what the program was made from (both full sources, and the driver's
// vendor, renderer and version strings) and holds that hash again, the binary's format and
// size and a checksum of the binary; a file that is short, damaged, of another layout or made
// for other sources or another driver is ignored (and replaced once the program is compiled
// again). A binary the driver still refuses is compiled from its sources as well. Files not used
// for 30 days, and all but the 16 used last, are removed by the first use of a folder in a run.
// Only for drivers that hand out binaries (GL_NUM_PROGRAM_BINARY_FORMATS > 0).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/render/gl.h"

namespace rs::program_cache {

struct Key {
    uint64_t hash[2] = {0, 0};  // two independent hashes of the inputs
};

struct Binary {
    uint32_t format = 0;  // the driver's binary format (glProgramBinary's binaryFormat)
    std::vector<unsigned char> data;
};

// `driver`: the context's vendor, renderer and version strings (DriverId()).
Key MakeKey(const std::string& vertex, const std::string& fragment, const std::string& driver);
// The current context's vendor, renderer, version and GLSL version, one after another.
std::string DriverId();
// The current context hands out program binaries.
bool DriverKeepsBinaries();

// The file in `folder` that holds the binary for `key`.
std::filesystem::path File(const std::filesystem::path& folder, const Key& key);
// The binary kept for `key`, or none: no file, or one not fit to use (`why` then says what is
// wrong). A file read here is marked used.
std::optional<Binary> Load(const std::filesystem::path& folder, const Key& key, std::string& why);
// Writes the binary, whole or not at all (a file of its own renamed into place). False, with
// `why`, when the folder cannot be made or written.
bool Save(const std::filesystem::path& folder, const Key& key, const Binary& binary, std::string& why);
// Removes program files not used for 30 days, those beyond the 16 used last, and write files
// (".part") older than ten minutes; `inUse` and names that are not ours stay. The number removed.
int Prune(const std::filesystem::path& folder, const std::vector<std::filesystem::path>& inUse);

// Where programs are kept (empty, the default: nothing kept, every program compiled).
std::filesystem::path& Folder();

// What the programs built so far in this run did, for start-up figures and tests.
struct Counts {
    int loaded = 0;    // linked from a kept binary
    int compiled = 0;  // compiled from their sources
    int refused = 0;   // of which the driver refused the kept binary
    int ignored = 0;   // of which the kept file did not check out
};
Counts& counts();

}  // namespace rs::program_cache
