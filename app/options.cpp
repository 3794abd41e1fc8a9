/*
 * Turns the argument list into Options in two stages: one pass reads each option and checks its
 * own value, then the finished set is checked for combinations that contradict each other. The
 * first problem found ends the work with nullopt and one line in `error`. Because combinations are
 * judged after the pass, the order of the options does not matter, and an option given twice keeps
 * its later value. Nothing is opened or started here; only the script's path is looked up on disk.
 */
#include "app/options.h"

#include "platform/services/ad_client.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace app {
namespace {

// Accepts whole numbers from 0 to 1000000000, which fit an int. Text left after the digits fails,
// so "12x" is refused. Negative input is refused too, so -1 can go on meaning "not given" in
// Options. `out` is written only on success.
bool ParseInt(const std::string& s, int& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < 0 || v > 1000000000L) return false;
    out = static_cast<int>(v);
    return true;
}

// strtof itself reads "inf" and "nan", hence the finite check: callers test ranges with plain
// comparisons, which are false for NaN and would let it through. Sign and range are left to the
// caller.
bool ParseFloat(const std::string& s, float& out) {
    if (s.empty()) return false;
    char* end = nullptr;
    errno = 0;
    float v = std::strtof(s.c_str(), &end);
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    out = v;
    return true;
}

}  // namespace

// The defaults in this text are typed by hand: 300 repeats the number in ParseOptions, 15 repeats
// kShotEvery and 0.016667 the 1/60 in Options. Change them together.
std::string UsageText() {
    return "usage: roadside [options]\n"
           "  (no options)          play in a window\n"
           "  --headless            run without a window at a fixed frame time\n"
           "  --offscreen           draw with SDL's offscreen driver instead of a window\n"
           "  --frames N            stop after N frames\n"
           "  --dt SECONDS          frame time for --headless and --offscreen (default 0.016667)\n"
           "  --data-dir DIR        keep saved progress in DIR (default: $XDG_DATA_HOME/roadside)\n"
           "  --script FILE         read automation commands from FILE ('-' for standard input);\n"
           "                        the script decides how many frames run\n"
           "  --screenshot FILE.png write the last frame as a PNG (with --headless the run draws\n"
           "                        offscreen so that there is a frame to write)\n"
           "  --scene INDEX         start in scene INDEX (0 start, the default; 1 station; 2 car wash)\n"
           "  --ads MODE            advertising: house (the default), none (no ad ever loads),\n"
           "                        fail-show (ads load but never show), instant (no waits)\n"
           "  --quality LEVEL       graphics quality 0 (fastest), 1 or 2 (finest, the default)\n"
           "  --demo [SECONDS]      a built-in player serves the station's cars by itself for SECONDS\n"
           "                        of game time (300 unless given; 0 until the window closes) and\n"
           "                        prints a line per served car; without --data-dir it plays in a\n"
           "                        fresh folder of its own\n"
           "  --shots DIR           with --demo: a screenshot into DIR (made if missing) every 15\n"
           "                        game seconds and at the end (--headless then draws offscreen)\n"
           "  --verbose             print how long start-up took (window, renderer, scene, first frame)\n"
           "                        and how each later scene load went (its frames, the slowest)\n"
           "  --help                show this help\n"
           "  --version             show the version\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool sceneGiven = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves `i` on to the value, so the loop does not read it as the next option. The value
        // may begin with a dash, which `--script -` depends on.
        auto value = [&](std::string& out) -> bool {
            if (i + 1 >= args.size()) {
                error = "option " + a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later on the line still wins over the
            // help text.
            o.help = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, o.frames)) {
                error = "--frames wants a whole number of frames, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v)) return std::nullopt;
            if (!ParseFloat(v, o.dt) || o.dt <= 0.0f || o.dt > 1.0f) {
                error = "--dt wants seconds between 0 and 1, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--demo") {
            // Set first, for when no length follows. `--demo 60` plays 60 seconds; in `--demo
            // --headless` the dash shows that the next word is another option, so 300 stays.
            o.demo = 300.0f;
            // The length is optional: a number next is it.
            if (i + 1 < args.size() && !args[i + 1].empty() && args[i + 1][0] != '-') {
                if (!ParseFloat(args[++i], o.demo) || o.demo < 0.0f || o.demo > 1e7f) {
                    // `i` already stands on the length here, so args[i] is the rejected word and
                    // not the option.
                    error = "--demo wants game seconds (0 or more), not '" + args[i] + "'";
                    return std::nullopt;
                }
            }
        } else if (a == "--scene") {
            // Kept apart from o.scene because 0 is also the default: `--demo --scene 0` must be
            // refused, while `--demo` alone is fine.
            sceneGiven = true;
            if (!value(v)) return std::nullopt;
            // ParseInt has already turned away negatives, so only the upper end is left to test.
            if (!ParseInt(v, o.scene) || o.scene > 2) {
                error = "--scene wants 0, 1 or 2, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--ads") {
            if (!value(v)) return std::nullopt;
            // Needed only to check the word; Options keeps the text itself.
            rs::AdMode mode;
            if (!rs::ParseAdMode(v, mode)) {
                error = "--ads wants house, none, fail-show or instant, not '" + v + "'";
                return std::nullopt;
            }
            o.ads = v;
        } else if (a == "--quality") {
            if (!value(v)) return std::nullopt;
            if (!ParseInt(v, o.quality) || o.quality > 2) {
                error = "--quality wants 0, 1 or 2, not '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            // An empty dataDir stands for the user's data folder, so an explicit empty value is
            // refused instead of passing for the default.
            if (o.dataDir.empty()) {
                error = "--data-dir wants a folder";
                return std::nullopt;
            }
        } else if (a == "--script") {
            if (!value(o.script)) return std::nullopt;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) return std::nullopt;
        } else if (a == "--shots") {
            if (!value(o.shots)) return std::nullopt;
            if (o.shots.empty()) {
                error = "--shots wants a folder";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "' (see --help)";
            return std::nullopt;
        }
    }
    // Combinations that cannot mean what they say.
    if (o.headless && o.offscreen) {
        error =
            "--headless and --offscreen exclude each other: --headless draws nothing, --offscreen draws "
            "without a window (pick one)";
        return std::nullopt;
    }
    // `frames >= 0` means the option was given, so `--frames 0` conflicts as well.
    if (!o.script.empty() && o.frames >= 0) {
        error =
            "--frames cannot be used with --script: the script's own frames and seconds commands decide "
            "how long the game runs";
        return std::nullopt;
    }
    // A negative length means no demo; 0 is a real request, to play until the window closes.
    if (o.demo >= 0.0f) {
        if (!o.script.empty() || o.frames >= 0) {
            error = "--demo plays by itself for the seconds it is given: it cannot be used with --script or --frames";
            return std::nullopt;
        }
        if (sceneGiven && o.scene != 1) {
            error = "--demo plays the station (scene 1)";
            return std::nullopt;
        }
        if (o.demo == 0.0f && o.headless) {
            error = "--demo 0 plays until the window closes, and --headless has none: give it seconds";
            return std::nullopt;
        }
        // Replaces the default scene 0. This has to come after the check above, which still needs
        // the scene the user asked for.
        o.scene = 1;
    }
    if (!o.shots.empty() && o.demo < 0.0f) {
        error = "--shots takes the demo's pictures: use it with --demo";
        return std::nullopt;
    }
    // "-" is standard input and not a path, so it is not looked up. A file that does not exist
    // passes this test; only a folder is caught.
    if (!o.script.empty() && o.script != "-" && std::filesystem::is_directory(o.script)) {
        error = "--script wants a file of commands, and '" + o.script + "' is a folder";
        return std::nullopt;
    }
    return o;
}

}  // namespace app
