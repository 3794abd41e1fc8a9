/*
 * Checks which addresses may be opened and how the program that opens them is run. The address
 * rule is a plain function tested over a table, while the other tests mostly start small shell
 * scripts that leave files behind as evidence. An opener runs beside the game, so the tests run
 * frames until its file or its log line appears. Mode, program, the list of opened addresses and
 * the log sink are shared by the whole process, which is why the fixture resets them around each
 * test.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <iterator>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/log/log.h"
#include "platform/services/web_opener.h"
#include "services_fixture.h"

using namespace rs;

struct AddressCase {
    const char* url;
    bool opened;
};
class WebAddresses : public ::testing::TestWithParam<AddressCase> {};

TEST_P(WebAddresses, OnlyPlainHttpAndHttpsAddressesAreOpened) {
    EXPECT_EQ(GetParam().opened, IsSafeWebAddress(GetParam().url)) << GetParam().url;
}

const AddressCase kAddresses[] = {
    {"https://roadside.example/game", true},
    {"http://roadside.example", true},
    {"HTTPS://ROADSIDE.EXAMPLE/", true},
    {"https://roadside.example/a?b=c&d=$(touch%20x)", true},  // only ever one argument
    {"", false},
    {"roadside.example", false},
    {"file:///etc/passwd", false},
    {"javascript:alert(1)", false},
    {"ftp://roadside.example", false},
    {"https://", false},
    {"https:///path", false},
    {"https://roadside.example/a b", false},
    {"https://roadside.example/\nrm", false},
    {"-https://roadside.example", false},
    {" https://roadside.example", false},
};
// Addresses hold characters a test name may not: each case is named by its place and verdict.
INSTANTIATE_TEST_SUITE_P(Addresses, WebAddresses, ::testing::ValuesIn(kAddresses), [](const auto& info) {
    // Yields Opened0 to Opened3, then Refused4 onwards. The index keeps the names unique, so a
    // case inserted in the middle renames those after it.
    return std::string(info.param.opened ? "Opened" : "Refused") + std::to_string(info.index);
});

class WebOpenerTest : public ServicesTest {
protected:
    // Every message of any level since SetUp, or since a test last cleared it.
    std::vector<std::string> log;
    std::filesystem::path dir;
    void SetUp() override {
        ServicesTest::SetUp();
        const char* base = std::getenv("RS_TEST_TMP");
        // The process id keeps test programs running side by side out of each other's directory.
        dir = (base ? std::filesystem::path(base) : std::filesystem::temp_directory_path()) /
              ("web-" + std::to_string(::getpid()));
        // Clears leftovers first: an old args or done file would end a wait before the opener had
        // run.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SetLogSink([this](LogLevel, std::string_view m) { log.emplace_back(m); });
        WebOpener::Reset();
    }
    void TearDown() override {
        // The sink holds this fixture's pointer, so it has to go before the fixture does.
        SetLogSink(nullptr);
        WebOpener::SetMode(WebOpener::Mode::Launch);
        WebOpener::SetProgram("xdg-open");
        WebOpener::Reset();
        std::filesystem::remove_all(dir);
        ServicesTest::TearDown();
    }
    // A stand-in browser opener that writes its arguments, one a line, and exits with `status`.
    std::string StandIn(int status) {
        auto path = dir / "opener.sh";
        // Quoting "$@" keeps each argument whole, so an address split by a shell would show up as
        // several lines. The temporary stream closes at the end of the statement, so the script is
        // complete before anything runs it.
        std::ofstream(path) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                   (dir / "args").string() + "'\nexit " + std::to_string(status) + "\n";
        // A newly written file is not executable, and the opener is started as a program.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
        return path.string();
    }
    bool Logged(const std::string& part) {
        for (auto& l : log)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(WebOpenerTest, TheAddressReachesTheOpenerAsOneArgumentUntouchedByAShell) {
    WebOpener::SetProgram(StandIn(0));
    const std::string url = "https://roadside.example/a?b=1&c=$(touch%20pwned);`id`|x";
    ASSERT_TRUE(WebOpener::OpenURL(url));
    ASSERT_TRUE(RunUntil([&] { return std::filesystem::exists(dir / "args"); }, 5));
    // The redirection creates args before anything is written, so existing is not enough. A full
    // file holds the address and a newline, one byte more than url.size().
    RunUntil([&] { return std::filesystem::file_size(dir / "args") > url.size(); }, 2);
    std::ifstream in(dir / "args");
    std::vector<std::string> args;
    for (std::string l; std::getline(in, l);) args.push_back(l);
    EXPECT_EQ(std::vector<std::string>{url}, args);
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_EQ(std::vector<std::string>{url}, WebOpener::opened());
}

// A scripted game answers on standard output: the opener's chatter on its own output and error
// (and a browser's, which inherits them) must not reach the game's streams.
TEST_F(WebOpenerTest, WhatTheOpenerPrintsStaysOutOfTheGamesStreams) {
    // The script touches done last, so once that file exists both lines have been printed.
    const auto script = dir / "chatty.sh";
    std::ofstream(script) << "#!/bin/sh\necho 'Opening in existing browser session.'\necho 'chatter' >&2\n"
                             "touch '" + (dir / "done").string() + "'\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    WebOpener::SetProgram(script.string());
    const auto captured = dir / "streams";
    // Empties the C buffers first; otherwise text printed earlier would land in the captured file.
    std::fflush(stdout);
    std::fflush(stderr);
    // Keeps the real streams for restoring. A child process takes over descriptors 1 and 2 as they
    // are when it starts, so they must point at the file before OpenURL.
    const int savedOut = ::dup(1), savedErr = ::dup(2);
    const int into = ::open(captured.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(into, 1);
    ::dup2(into, 2);
    // Results are only stored here and asserted once the streams are back: a failing ASSERT leaves
    // the function at once, and its message would go into the file.
    const bool opened = WebOpener::OpenURL("https://roadside.example/store");
    const bool ran = RunUntil([&] { return std::filesystem::exists(dir / "done"); }, 5);
    for (int i = 0; i < 10; ++i) Frame();
    ::dup2(savedOut, 1);
    ::dup2(savedErr, 2);
    ::close(into);
    ::close(savedOut);
    ::close(savedErr);
    ASSERT_TRUE(opened);
    ASSERT_TRUE(ran);
    std::ifstream in(captured);
    const std::string printed{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(printed.find("Opening in existing"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("chatter"), std::string::npos) << printed;
}

TEST_F(WebOpenerTest, NoBrowserIsSaidClearlyInTheLog) {
    // The opener cannot be started at all.
    WebOpener::SetProgram((dir / "no-such-opener").string());
    // A program that cannot be started is known immediately, so the call itself returns false and
    // the log line is already there.
    EXPECT_FALSE(WebOpener::OpenURL("https://roadside.example"));
    EXPECT_TRUE(Logged("no web browser could open https://roadside.example"));
    // It starts, but finds no browser (xdg-open's status 3).
    log.clear();
    WebOpener::SetProgram(StandIn(3));
    // True means only that the opener started. Its exit status is noticed in a later frame, hence
    // the wait for the log.
    EXPECT_TRUE(WebOpener::OpenURL("https://roadside.example/store"));
    ASSERT_TRUE(RunUntil([&] { return Logged("no web browser could open https://roadside.example/store"); }, 5));
    EXPECT_TRUE(Logged("exited with status 3"));
    // A refused address says why.
    log.clear();
    EXPECT_FALSE(WebOpener::OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(Logged("only http and https"));
}

TEST_F(WebOpenerTest, LogOnlyRemembersTheAddressAndStartsNothing) {
    WebOpener::SetMode(WebOpener::Mode::LogOnly);
    // A working opener is set on purpose: had it been started, the args file would give it away.
    WebOpener::SetProgram(StandIn(0));
    EXPECT_TRUE(WebOpener::OpenURL("https://roadside.example"));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_FALSE(std::filesystem::exists(dir / "args"));
    EXPECT_EQ(std::vector<std::string>{"https://roadside.example"}, WebOpener::opened());
}
