// render_clips <folder>: writes every game sound as <folder>/<name>.wav (16-bit PCM) so that
// someone can listen to them. Loops are written twice over, to hear the seam.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "content/sounds/clip_library.h"

namespace {

// Low byte first, as WAV files need, whatever the machine's own byte order: 0x1234 is written as
// 34 12.
void Put16(std::ofstream& f, uint16_t v) { f.put(static_cast<char>(v & 0xFF)).put(static_cast<char>(v >> 8)); }
void Put32(std::ofstream& f, uint32_t v) {
    Put16(f, static_cast<uint16_t>(v & 0xFFFF));
    Put16(f, static_cast<uint16_t>(v >> 16));
}

// Writes a 44-byte header and then the samples `repeats` times. The sizes stand ahead of the data,
// so they are worked out beforehand and must match what the loop writes.
bool WriteWav(const std::filesystem::path& path, const rs::AudioClip& clip, int repeats) {
    std::ofstream f(path, std::ios::binary);
    if (!f) return false;
    // Counts single 16-bit values over all channels. 1000 samples written twice make 2000 values,
    // 4000 bytes of data and a RIFF size of 4036.
    const uint32_t values = static_cast<uint32_t>(clip.samples.size() * repeats);
    const uint16_t channels = static_cast<uint16_t>(clip.channels);
    f.write("RIFF", 4);
    // The RIFF size leaves out its own first 8 bytes, so 36 of the 44 header bytes count.
    Put32(f, 36 + values * 2);
    f.write("WAVEfmt ", 8);
    // Length of the format fields that follow, up to the "data" tag.
    Put32(f, 16);
    Put16(f, 1);  // PCM
    Put16(f, channels);
    Put32(f, static_cast<uint32_t>(clip.frequency));
    // Bytes per second: 44100 Hz in mono gives 88200.
    Put32(f, static_cast<uint32_t>(clip.frequency) * channels * 2);
    Put16(f, static_cast<uint16_t>(channels * 2));
    Put16(f, 16);
    f.write("data", 4);
    Put32(f, values * 2);
    for (int r = 0; r < repeats; ++r)
        for (int16_t s : clip.samples) Put16(f, static_cast<uint16_t>(s));  // the clip's own samples
    return static_cast<bool>(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_clips <output folder>\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With an error code this does not throw, and a folder that already exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "render_clips: cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
        return 1;
    }
    int failed = 0;
    const content::ClipLibrary library = content::ClipLibrary::MakeGameClips();
    for (const rs::ClipPtr& clip : library.clips()) {
        const auto path = dir / (clip->name + ".wav");
        if (WriteWav(path, *clip, clip->loopable ? 2 : 1)) {
            std::printf("%s  %.2f s%s\n", path.c_str(), clip->length(), clip->loopable ? " (loop, written twice)" : "");
        } else {
            std::fprintf(stderr, "render_clips: cannot write %s\n", path.c_str());
            // One clip that fails does not stop the rest; it only turns the exit code to 1 at the
            // end.
            ++failed;
        }
    }
    return failed ? 1 : 0;
}
