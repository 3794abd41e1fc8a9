// The host's command line, run as a player or a script would run it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Runs the built game through a shell and judges it from outside, by its exit code, what it prints
// and the files it leaves behind. Each test takes a folder path of its own from DataDir, hands it
// to the game as --data-dir, and gets an Outcome back from Roadside once the process has ended.
// Scripts of game commands reach the game through standard input or a text file. Code 0 stands for
// a run that was carried out and 2 for a command line that was refused. The folders are not
// cleared by a fixture, so the tests remove them at their end.
struct Outcome {
    int code;
    std::string out;
};

// Runs the game with `args`, both output streams captured.
Outcome Roadside(const std::string& args) {
    // A shell splits this string, so "--frames ten" arrives as two arguments and callers may add
    // redirections such as </dev/null.
    std::string cmd = std::string(ROADSIDE_BIN) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    // The code starts at -1 so that a failed popen matches neither the 0 nor the 2 the tests
    // expect.
    Outcome r{-1, {}};
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p)) r.out += buf.data();
    // The output is read to its end first; pclose then waits for the process and hands over its
    // status.
    int status = pclose(p);
    // pclose returns a wait status, from which the exit code must be unpacked. A shell ended by a
    // signal has no exit code and gives -1.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// Returns a path that does not exist yet: anything left there is deleted and nothing is created.
// The process id keeps test programs running side by side apart, while within one program each
// test needs a different name.
std::string DataDir(const char* name) {
    const char* base = std::getenv("RS_TEST_TMP");
    auto dir = (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
               ("cli-" + std::string(name) + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    return dir.string();
}

}  // namespace

TEST(CommandLine, HelpVersionAndHeadlessRunExitZero) {
    Outcome help = Roadside("--help");
    EXPECT_EQ(0, help.code);
    EXPECT_NE(std::string::npos, help.out.find("--headless"));
    Outcome version = Roadside("--version");
    EXPECT_EQ(0, version.code);
    // Position 0, not merely found: the version has to open the output.
    EXPECT_EQ(0u, version.out.find("roadside "));
    std::string dir = DataDir("run");
    Outcome run = Roadside("--headless --frames 30 --dt 0.02 --data-dir " + dir);
    EXPECT_EQ(0, run.code) << run.out;
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "prefs.sqlite3")) << "saved progress was written";
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, BadFlagsAndValuesExitTwoWithOneClearLine) {
    // The list mixes an unknown flag, flags with their value left off, words where numbers belong,
    // and numbers out of range. "nan" is a case of its own: it parses as a floating-point number,
    // yet every ordered comparison with it is false, so a check written as "too small or too
    // large" would let it pass.
    const char* bad[] = {"--fly",    "--frames",   "--frames ten", "--frames -1", "--dt 0",       "--dt 5",
                         "--dt nan", "--data-dir", "--scene 7",    "--quality 3", "--quality low",
                         "--ads",    "--ads sometimes", "--demo ten"};
    for (const char* args : bad) {
        Outcome r = Roadside(args);
        EXPECT_EQ(2, r.code) << args << ": " << r.out;
        EXPECT_NE(std::string::npos, r.out.find("roadside: ")) << args;
    }
}

TEST(CommandLine, CombinationsThatCannotMeanWhatTheySayExitTwoTouchingNothing) {
    struct Case {
        const char* args;
        const char* says;  // a piece of the one clear line
    };
    const std::string dir = DataDir("combos");
    // Any folder that surely exists will do here, since the case wants a script path that is not a
    // file.
    const std::string folder = std::filesystem::temp_directory_path().string();
    const Case cases[] = {
        {"--headless --offscreen", "exclude each other"},
        {"--headless --frames 5 --script -", "--frames cannot be used with --script"},
        {"--headless --script ", "is a folder"},  // the folder is appended below
        {"--headless --demo 0", "plays until the window closes"},
        {"--headless --demo 60 --script -", "cannot be used with --script"},
        {"--headless --demo 60 --scene 0", "plays the station"},
        {"--headless --shots pictures", "use it with --demo"},
    };
    for (const Case& c : cases) {
        std::string args = c.args;
        // A trailing space marks the one case that needs the folder: "--headless --script "
        // becomes "--headless --script /tmp" where /tmp is the temporary folder.
        if (args.back() == ' ') args += folder;
        // With standard input empty, a case holding "--script -" that was wrongly accepted would
        // meet the end of its script instead of waiting on a terminal.
        Outcome r = Roadside(args + " --data-dir " + dir + " </dev/null");
        EXPECT_EQ(2, r.code) << args << ": " << r.out;
        EXPECT_NE(std::string::npos, r.out.find(c.says)) << args << ": " << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir)) << args << ": nothing may be created";
        // Clears up after a failed case, so that its folder does not make the next cases fail too.
        std::filesystem::remove_all(dir);
    }
}

TEST(CommandLine, HeadlessRunCountsItsFramesInWords) {
    const std::string dir = DataDir("count");
    // The line break in the searched text pins the singular: "ran 1 headless frames" would not
    // match.
    EXPECT_NE(std::string::npos,
              Roadside("--headless --frames 1 --data-dir " + dir).out.find("ran 1 headless frame\n"));
    EXPECT_NE(std::string::npos,
              Roadside("--headless --frames 2 --data-dir " + dir).out.find("ran 2 headless frames\n"));
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, TheCarWashSceneRunsHeadless) {
    std::string dir = DataDir("carwash");
    Outcome r = Roadside("--headless --scene 2 --data-dir " + dir + " --script - <<'EOF'\nframes 3\ncarwash\nquit\nEOF");
    EXPECT_EQ(0, r.code) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("\"carWash\":true")) << r.out;
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, ScriptFromStandardInputAnswersEveryLine) {
    std::string dir = DataDir("script");
    Outcome r = Roadside("--headless --scene 1 --data-dir " + dir + " --script - <<'EOF'\nframes 3\nbogus\nstate\nquit\nEOF");
    EXPECT_EQ(0, r.code) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("{\"ok\":true,\"command\":\"frames\",\"frames\":3"));
    // An unknown command is answered with ok false and does not end the run: the state command
    // after it is still answered, and the exit code stays 0.
    EXPECT_NE(std::string::npos, r.out.find("{\"ok\":false,\"command\":\"bogus\""));
    EXPECT_NE(std::string::npos, r.out.find("\"station\":true"));
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, DamagedSaveIsSetAsideAndTheGameStartsAfresh) {
    std::string dir = DataDir("damaged");
    std::filesystem::create_directories(dir);
    {
        FILE* f = std::fopen((std::filesystem::path(dir) / "prefs.sqlite3").c_str(), "wb");
        ASSERT_NE(nullptr, f);
        // Fills the save with a fixed byte pattern, the same on each run. It begins 13, 252,
        // whereas an SQLite file begins with the text "SQLite format 3", so it cannot be opened as
        // a database.
        for (int i = 0; i < 5000; ++i) std::fputc((i * 7919 + 13) & 0xff, f);
        std::fclose(f);
    }
    Outcome r =
        Roadside("--headless --scene 1 --data-dir " + dir + " --script - <<'EOF'\nframes 1\nstore get Doller\nstate\nquit\nEOF");
    EXPECT_EQ(0, r.code) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("\"value\":1250")) << "a fresh start pays the starting money";
    EXPECT_NE(std::string::npos, r.out.find("SaveNoticePanel")) << "the player is told";
    int kept = 0;
    // The name must start with the prefix, so the new prefs.sqlite3 made by the fresh start is not
    // counted.
    for (auto& e : std::filesystem::directory_iterator(dir))
        if (e.path().filename().string().find("prefs.sqlite3.corrupt-") == 0) ++kept;
    EXPECT_EQ(1, kept) << "the damaged file is kept aside, not deleted";
    std::filesystem::remove_all(dir);
}

TEST(CommandLine, DemoServesCarsByItselfAndLeavesProgressItCannotPlayAlone) {
    const std::string dir = DataDir("demo");
    Outcome r = Roadside("--headless --demo 100 --data-dir " + dir);
    EXPECT_EQ(0, r.code) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("demo: car 1 served: ")) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("demo: car 2 served: ")) << r.out;
    std::filesystem::remove_all(dir);
    // A station still in its guided first play is the player's: the demo leaves it alone.
    std::string mid = DataDir("demo-mid");
    Roadside("--headless --script - --data-dir " + mid + " <<'EOF'\nstore set GateTutorialFinished int 1\nquit\nEOF");
    // Taken after the preparing run has ended and before the refused one, so an equal time at the
    // end shows that the refusal did not write to the save.
    auto stamp = std::filesystem::last_write_time(std::filesystem::path(mid) / "prefs.sqlite3");
    Outcome refused = Roadside("--headless --demo 30 --data-dir " + mid);
    EXPECT_EQ(2, refused.code) << refused.out;
    EXPECT_NE(std::string::npos, refused.out.find("fuel service has not started")) << refused.out;
    EXPECT_EQ(stamp, std::filesystem::last_write_time(std::filesystem::path(mid) / "prefs.sqlite3"));
    std::filesystem::remove_all(mid);
}

// What ./play runs without a display: the demo, drawn offscreen, leaving pictures in a folder
// it names, and an end.
TEST(CommandLine, DemoWritesScreenshotsIntoTheFolderItNames) {
    const std::string dir = DataDir("shots-progress");
    // DataDir leaves its folder uncreated, so two levels are missing and the game has to make
    // both.
    const std::string shots = DataDir("shots") + "/inner";  // made, parents and all
    // Coarse frames: every one is drawn, and this build draws slowly.
    Outcome r = Roadside("--headless --demo 16 --dt 0.1 --data-dir " + dir + " --shots " + shots);
    EXPECT_EQ(0, r.code) << r.out;
    EXPECT_NE(std::string::npos, r.out.find("demo: 2 screenshots in " + shots)) << r.out;
    for (const char* name : {"demo-001.png", "demo-002.png"}) {
        std::filesystem::path file = std::filesystem::path(shots) / name;
        EXPECT_NE(std::string::npos, r.out.find("demo: screenshot " + file.string())) << r.out;
        FILE* f = std::fopen(file.c_str(), "rb");
        ASSERT_NE(nullptr, f) << file;
        // A PNG file opens with byte 0x89 followed by the letters PNG; the first two bytes are
        // enough to tell it here.
        unsigned char sig[8] = {};
        EXPECT_EQ(8u, std::fread(sig, 1, 8, f));
        std::fclose(f);
        EXPECT_EQ(0x89, sig[0]) << file;
        EXPECT_EQ('P', sig[1]) << file;
        EXPECT_GT(std::filesystem::file_size(file), 10000u) << file << " holds a picture";
    }
    std::filesystem::remove_all(dir);
    // The parent is the folder DataDir named; removing only "inner" would leave it behind.
    std::filesystem::remove_all(std::filesystem::path(shots).parent_path());
}

TEST(CommandLine, VerboseTellsTheStartUpOnceAndEachSceneLoadAfterIt) {
    std::string dir = DataDir("verbose");
    // A returning player's start scene fills its bar and loads the station by itself; then a load
    // at once, which takes the one frame it switches in.
    const std::string script = dir + ".txt";
    {
        // The unnamed stream closes at the end of this statement, which puts the text on disk
        // before the game opens it.
        std::ofstream(script) << "store set MoreThan13 string true\nload 0\nseconds 5.5\nload 1\nquit\n";
    }
    Outcome r = Roadside("--headless --verbose --ads none --data-dir " + dir + " --script " + script);
    EXPECT_EQ(0, r.code) << r.out;
    auto count = [&](const std::string& piece) {
        int n = 0;
        for (size_t at = r.out.find(piece); at != std::string::npos; at = r.out.find(piece, at + 1)) ++n;
        return n;
    };
    EXPECT_EQ(1, count("roadside: start-up ")) << r.out;
    // One load comes from the start scene's bar and one from the script's "load 1".
    EXPECT_EQ(2, count("roadside: scene 1 in after ")) << r.out;
    // Only the direct load may take a single frame; the bar's load has a higher count and so reads
    // "frames".
    EXPECT_EQ(1, count("scene 1 in after 1 frame of loading: slowest frame ")) << r.out;
    EXPECT_LE(1, count("roadside: scene 1's first frame ")) << "the frame after a switch is timed too: " << r.out;
    size_t bar = r.out.find("scene 1 in after ");
    ASSERT_NE(std::string::npos, bar);
    // 17 is the length of "scene 1 in after ", so atoi starts at the frame count and stops at the
    // space behind it. The first match is the bar's load, which comes before the script's own.
    EXPECT_GT(std::atoi(r.out.c_str() + bar + 17), 60) << "the bar's load takes seconds of frames: " << r.out;
    std::filesystem::remove_all(dir);
    std::filesystem::remove(script);
}

// The list the game draws ahead at start holds every state the first pictures of the start
// scene, the station and the car wash draw with: a state missing from it (a new texture kind,
// a new program) would hold up the first frame that meets it while the driver compiles it.
TEST(CommandLine, TheStatesDrawnAheadAreAllThatTheScenesFirstPicturesDrawWith) {
    std::string dir = DataDir("draw-states");
    const std::string script = dir + ".txt";
    {
        // Visits the station, the car wash and the start scene again, drawing frames in each
        // before asking, because drawstates can only report what has been drawn by then.
        std::ofstream(script) << "frames 2\nload 1\nframes 3\nload 2\nseconds 0.5\nload 0\nframes 2\ndrawstates\nquit\n";
    }
    Outcome r = Roadside("--offscreen --ads none --data-dir " + dir + " --script " + script);
    EXPECT_EQ(0, r.code) << r.out;
    size_t at = r.out.find("\"command\":\"drawstates\"");
    ASSERT_NE(std::string::npos, at) << r.out;
    // Cuts out the rest of the answer's line, so the checks below cannot match text from another
    // command. Without a line break the length is huge and substr stops at the end of the output.
    std::string answer = r.out.substr(at, r.out.find('\n', at) - at);
    // At least one state must have been drawn; otherwise an empty unlisted list would prove
    // nothing.
    EXPECT_NE(std::string::npos, answer.find("\"drawn\":[\"")) << answer;
    EXPECT_NE(std::string::npos, answer.find("\"unlisted\":[]")) << "add them to content/draw_states.cpp (scripts/draw-states): " << answer;
    std::filesystem::remove_all(dir);
    std::filesystem::remove(script);
}
