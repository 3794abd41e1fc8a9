// Saved progress as the running game handles it: one game per data folder, `store set` answering
// only for values that are on disk, and a game asked to end by SIGTERM closing its store cleanly.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path DataDir(const std::string& name) {
    const char* base = std::getenv("RS_TEST_TMP");
    auto dir = (base ? fs::path(base) : fs::temp_directory_path()) / ("cli-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    return dir;
}

std::map<std::string, std::string> FolderBytes(const fs::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        std::ifstream in(entry.path(), std::ios::binary);
        out[entry.path().filename().string()] = {std::istreambuf_iterator<char>(in), {}};
    }
    return out;
}

// Runs a shell command line (its output streams merged) to its end: exit code and output.
std::pair<int, std::string> Shell(const std::string& line) {
    FILE* p = popen((line + " 2>&1").c_str(), "r");
    if (!p) return {-1, {}};
    std::string out;
    std::array<char, 4096> buf{};
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    const int status = pclose(p);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

// The game running with its standard input and output on pipes, so a test can talk to it.
class Game {
public:
    explicit Game(const std::string& args) {
        int in[2], out[2];
        if (pipe(in) != 0 || pipe(out) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(in[0], 0);
            dup2(out[1], 1);
            dup2(out[1], 2);
            close(in[1]);
            close(out[0]);
            const std::string line = "exec " + std::string(ROADSIDE_BIN) + " " + args;
            execl("/bin/sh", "sh", "-c", line.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        close(in[0]);
        close(out[1]);
        to_ = in[1];
        from_ = out[0];
    }
    ~Game() {
        if (to_ >= 0) close(to_);
        if (pid_ > 0 && !waited_) Wait();
        if (from_ >= 0) close(from_);
    }
    void Send(const std::string& line) {
        const std::string text = line + "\n";
        (void)!write(to_, text.data(), text.size());
    }
    // The next line the game prints ("" when it prints none within `seconds` or has ended).
    std::string Line(double seconds = 60) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const std::size_t end = buffer_.find('\n');
            if (end != std::string::npos) {
                std::string line = buffer_.substr(0, end);
                buffer_.erase(0, end + 1);
                return line;
            }
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{from_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) return {};
            char chunk[4096];
            const ssize_t n = read(from_, chunk, sizeof chunk);
            if (n <= 0) return {};
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
    }
    // The first line containing `text`, skipping others ("" when none comes).
    std::string LineWith(const std::string& text) {
        for (std::string line = Line(); !line.empty(); line = Line()) {
            if (line.find(text) != std::string::npos) return line;
        }
        return {};
    }
    // Closes the game's input and waits: its exit code, or 128 + the signal that ended it.
    int Wait() {
        if (to_ >= 0) close(to_);
        to_ = -1;
        int status = 0;
        waitpid(pid_, &status, 0);
        waited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    pid_t pid() const { return pid_; }
    // Everything printed that no Line call took yet, up to the end of the output.
    // Reads until the game closes its output (it has ended), however long a loaded machine makes
    // its shutdown take; a silence between lines is not the end.
    std::string Rest(double seconds = 300) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            pollfd p{from_, POLLIN, 0};
            if (left.count() <= 0 || poll(&p, 1, static_cast<int>(left.count())) <= 0) break;
            char chunk[4096];
            const ssize_t n = read(from_, chunk, sizeof chunk);
            if (n <= 0) break;
            buffer_.append(chunk, static_cast<std::size_t>(n));
        }
        std::string out;
        out.swap(buffer_);
        return out;
    }

private:
    pid_t pid_ = -1;
    int to_ = -1, from_ = -1;
    bool waited_ = false;
    std::string buffer_;
};

const char* const kInUse = "Roadside is already running with this data folder";

TEST(SavedProgress, ASecondGameOnTheSameDataFolderSaysSoAndTouchesNothing) {
    signal(SIGPIPE, SIG_IGN);
    const fs::path dir = DataDir("second");
    Game first("--headless --script - --data-dir " + dir.string());
    first.Send("store set Doller int 77");
    ASSERT_NE(first.LineWith("\"key\":\"Doller\""), "");
    const auto before = FolderBytes(dir);

    const char* runs[] = {"--headless --frames 30", "--headless --script /dev/null", "--offscreen --frames 3"};
    for (const char* run : runs) {
        SCOPED_TRACE(run);
        const auto [code, out] = Shell(std::string(ROADSIDE_BIN) + " " + run + " --data-dir " + dir.string());
        EXPECT_EQ(code, 1) << out;
        EXPECT_NE(out.find(kInUse), std::string::npos) << out;
        EXPECT_TRUE(FolderBytes(dir) == before) << "the second game changed the data folder";
    }
    first.Send("store get Doller");
    EXPECT_NE(first.LineWith("\"value\":77"), "") << "the first game plays on";
    EXPECT_EQ(first.Wait(), 0);
    // Once the first has ended, the folder is free.
    const auto [code, out] = Shell(std::string(ROADSIDE_BIN) + " --headless --frames 3 --data-dir " + dir.string());
    EXPECT_EQ(code, 0) << out;
    fs::remove_all(dir);
}

TEST(SavedProgress, GamesStartedTogetherOnAnEmptyFolderNeverCallTheStoreDamaged) {
    signal(SIGPIPE, SIG_IGN);
    for (int round = 0; round < 8; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const fs::path dir = DataDir("together");
        const std::string args = "--headless --script - --data-dir " + dir.string();
        Game a(args), b(args);
        for (Game* g : {&a, &b}) g->Send("store set Doller int " + std::to_string(g->pid()));
        // Both have made their choice (saved a value, or said the folder is taken) before either
        // ends, so the second never finds the folder free because the first has already quit.
        std::string first[2];
        for (int i = 0; i < 2; ++i) {
            Game& g = i == 0 ? a : b;
            for (std::string line = g.Line(); !line.empty(); line = g.Line()) {
                first[i] += line + "\n";
                if (line.find("\"key\":\"Doller\"") != std::string::npos || line.find(kInUse) != std::string::npos)
                    break;
            }
        }
        std::string outputs;
        int played = 0, refused = 0;
        for (Game* g : {&a, &b}) {
            g->Send("store get Doller");
            g->Send("quit");
            const std::string out = first[g == &a ? 0 : 1] + g->Rest();
            const int code = g->Wait();
            outputs += out;
            if (code == 0 && out.find("\"value\":" + std::to_string(g->pid())) != std::string::npos) ++played;
            if (code == 1 && out.find(kInUse) != std::string::npos) ++refused;
        }
        EXPECT_EQ(played, 1) << outputs;
        EXPECT_EQ(refused, 1) << outputs;
        EXPECT_EQ(outputs.find("not a usable preference store"), std::string::npos) << outputs;
        for (const auto& entry : fs::directory_iterator(dir)) {
            EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
        }
        fs::remove_all(dir);
    }
}

TEST(SavedProgress, StoreSetAnswersFalseWhenTheValueCannotBeSavedAndThePlayerIsTold) {
    const fs::path dir = DataDir("unsaved");
    const std::string game = std::string(ROADSIDE_BIN) + " --headless --data-dir " + dir.string() + " --script - ";
    auto [code, out] = Shell(game + "<<'EOF'\nstore set Doller int 500\nquit\nEOF");
    ASSERT_EQ(code, 0) << out;
    // A disk that takes no more bytes (the file size limit, with its signal ignored as a full disk
    // gives none).
    std::tie(code, out) = Shell("trap '' XFSZ; ulimit -f 0; " + game +
                                "<<'EOF'\nload 1\nstore set Doller int 900\nframes 1\nstate\nquit\nEOF");
    EXPECT_EQ(code, 0) << out;
    EXPECT_NE(out.find("{\"ok\":false,\"command\":\"store\""), std::string::npos) << out;
    EXPECT_NE(out.find("not saved"), std::string::npos) << out;
    EXPECT_NE(out.find("SaveNoticePanel"), std::string::npos) << "the player is told at the first failed write";
    std::tie(code, out) = Shell(game + "<<'EOF'\nstore get Doller\nquit\nEOF");
    EXPECT_NE(out.find("\"value\":500"), std::string::npos) << out;
    fs::remove_all(dir);
}

TEST(SavedProgress, SigtermEndsEveryKindOfRunCleanlyWithItsProgressSaved) {
    signal(SIGPIPE, SIG_IGN);
    struct Case {
        const char* name;
        const char* args;
        std::vector<std::string> commands;  // sent first, each answered
        const char* cutShort;               // a command still running when the signal comes, if any
    };
    const Case cases[] = {
        {"offscreen script inside a long command",
         "--offscreen --script -",
         {"load 1", "store set Doller int 3"},
         "seconds 100000"},
        {"offscreen script waiting for its next command",
         "--offscreen --script -",
         {"load 1", "store set Doller int 3"},
         nullptr},
        {"headless script inside a long command",
         "--headless --script -",
         {"load 1", "store set Doller int 3"},
         "frames 100000000"},
        {"offscreen frames", "--offscreen --frames 100000000", {}, nullptr},
        {"headless frames", "--headless --frames 100000000", {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = DataDir("sigterm");
        Game game(std::string(c.args) + " --data-dir " + dir.string());
        for (const std::string& command : c.commands) {
            game.Send(command);
            ASSERT_NE(game.LineWith("\"ok\":true"), "") << command;
        }
        if (c.cutShort) game.Send(c.cutShort);
        // Running frames: the store file exists once the game has started.
        for (int i = 0; i < 600 && !fs::exists(dir / "prefs.sqlite3"); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        kill(game.pid(), SIGTERM);
        const std::string out = game.Rest();
        EXPECT_EQ(game.Wait(), 128 + SIGTERM) << out;
        EXPECT_NE(out.find("stopped by SIGTERM"), std::string::npos) << out;
        if (c.cutShort) {
            EXPECT_NE(out.find("{\"ok\":false,\"command\":\"" + std::string(c.cutShort).substr(0, 5)),
                      std::string::npos)
                << out;
        }
        // Closed, not killed: the log of recent changes was folded into the file and emptied.
        EXPECT_EQ(fs::file_size(dir / "prefs.sqlite3-wal"), 0u);
        const auto [code, next] = Shell(std::string(ROADSIDE_BIN) + " --headless --data-dir " + dir.string() +
                                        " --script - <<'EOF'\nstore get Doller\nquit\nEOF");
        EXPECT_EQ(code, 0) << next;
        EXPECT_EQ(next.find("[error]"), std::string::npos) << next;
        if (!c.commands.empty()) {
            EXPECT_NE(next.find("\"value\":3"), std::string::npos) << next;
        }
        fs::remove_all(dir);
    }
}

// A save file the game cannot use as one (a named pipe, a device, a folder under its name) would
// hang the start if it were opened: the game sets it aside by name, tells the player and plays.
TEST(SavedProgress, ASaveThatIsNoFileStartsTheGameWithTheNotice) {
    signal(SIGPIPE, SIG_IGN);
    struct Case {
        const char* name;
        void (*make)(const fs::path& file);
    };
    const Case cases[] = {
        {"named pipe", [](const fs::path& f) { ASSERT_EQ(mkfifo(f.c_str(), 0644), 0); }},
        {"link to /dev/null", [](const fs::path& f) { fs::create_symlink("/dev/null", f); }},
        {"directory", [](const fs::path& f) { fs::create_directories(f / "inside"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = DataDir("no-file");
        fs::create_directories(dir);
        c.make(dir / "prefs.sqlite3");
        Game game("--headless --scene 1 --script - --data-dir " + dir.string());
        game.Send("frames 5");
        game.Send("ui SaveNoticeText");
        game.Send("store set Doller int 77");
        // Only a hang is caught here, however slow the machine: the start takes well under a
        // second.
        const std::string frames = game.LineWith("\"command\":\"frames\"");
        if (frames.empty()) kill(game.pid(), SIGKILL);
        ASSERT_NE(frames.find("\"ok\":true"), std::string::npos) << "the start hung";
        EXPECT_NE(game.LineWith("SaveNoticeText").find("could not be read"), std::string::npos);
        EXPECT_NE(game.LineWith("\"command\":\"store\"").find("\"ok\":true"), std::string::npos)
            << "the fresh file saves";
        game.Send("quit");
        EXPECT_EQ(game.Wait(), 0);
        int kept = 0;
        for (const auto& e : fs::directory_iterator(dir)) {
            if (e.path().filename().string().starts_with("prefs.sqlite3.corrupt-")) {
                ++kept;
                EXPECT_NE(fs::symlink_status(e.path()).type(), fs::file_type::regular) << "kept as it was";
            }
        }
        EXPECT_EQ(kept, 1);
        fs::remove_all(dir);
    }
}

// A launcher may start the game with SIGTERM or SIGINT blocked (the mask survives exec), so a
// stop can be waiting before the game's first instruction, inside the few milliseconds the
// loader takes, where no handler can be installed yet. Once its handler is in place the game
// takes that stop as any later one: a clean end with 128 + the signal.
TEST(SavedProgress, AStopThatArrivesBeforeTheHandlerIsTakenOnceItIsInPlace) {
    for (const int sig : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(sig);
        const fs::path dir = DataDir("early-stop");
        sigset_t stops, before;
        sigemptyset(&stops);
        sigaddset(&stops, sig);
        pthread_sigmask(SIG_BLOCK, &stops, &before);
        const pid_t pid = fork();
        if (pid == 0) {
            const int null = ::open("/dev/null", O_WRONLY);
            dup2(null, 1);
            dup2(null, 2);
            execl(ROADSIDE_BIN, ROADSIDE_BIN, "--headless", "--scene", "1", "--frames", "600", "--data-dir",
                  dir.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        pthread_sigmask(SIG_SETMASK, &before, nullptr);
        ASSERT_GT(pid, 0);
        kill(pid, sig);
        int status = 0;
        pid_t done = 0;
        for (int i = 0; i < 1200 && done == 0; ++i) {
            done = waitpid(pid, &status, WNOHANG);
            if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        if (done == 0) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ADD_FAILURE() << "the game did not end within a minute";
        }
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 128 + sig) << "the stop was held while the game ran its frames";
        fs::remove_all(dir);
    }
}

}  // namespace
