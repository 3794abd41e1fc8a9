#include "platform/services/web_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/log/log.h"
#include "platform/services/main_thread.h"

extern char** environ;

namespace rs {
namespace {
WebOpener::Mode g_mode = WebOpener::Mode::Launch;
std::vector<std::string> g_opened;
std::string g_program = "xdg-open";

// `prefix` must be lower case, as only `s` is converted. The cast matters because tolower is
// undefined for negative char values.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

// xdg-open ends when the browser has been handed the address; its exit status says whether one
// could be found. A thread of its own waits so that the frame never does.
void Reap(pid_t pid, std::string url, std::string program) {
    // Owns copies of both strings, since OpenURL returns while this thread is still waiting.
    // Waiting also clears the finished child from the process table.
    std::thread([pid, url = std::move(url), program = std::move(program)] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return;
        std::string why = WIFEXITED(status) ? program + " exited with status " + std::to_string(WEXITSTATUS(status))
                                            : program + " was stopped by a signal";
        MainThreadExecutor::ExecuteInUpdate(
            [url, why] { LogWarning("no web browser could open " + url + " (" + why + ")"); });
    }).detach();
}
}  // namespace

bool IsSafeWebAddress(std::string_view url) {
    size_t rest;
    if (StartsWithNoCase(url, "https://"))
        rest = 8;
    else if (StartsWithNoCase(url, "http://"))
        rest = 7;
    else
        return false;
    if (url.size() <= rest || url[rest] == '/' || url.size() > 2048) return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

void WebOpener::SetMode(Mode mode) { g_mode = mode; }
WebOpener::Mode WebOpener::mode() { return g_mode; }
const std::vector<std::string>& WebOpener::opened() { return g_opened; }
void WebOpener::Reset() { g_opened.clear(); }
void WebOpener::SetProgram(std::string program) { g_program = std::move(program); }

bool WebOpener::OpenURL(std::string_view url) {
    std::string address(url);
    if (!IsSafeWebAddress(address)) {
        LogWarning("not opening '" + address + "': only http and https web addresses are opened");
        return false;
    }
    if (g_mode == Mode::LogOnly) {
        g_opened.push_back(address);
        LogInfo("would open " + address + " in the web browser");
        return true;
    }
    // Arguments go straight to the program: nothing in the address is read by a shell.
    std::vector<char*> argv = {g_program.data(), address.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    // Whatever the opener prints ("opening in the running browser") must never land among a
    // script's answers on standard output; the browser it starts inherits these and outlives the
    // game, so it is tied to none of the game's streams either. Its failure still reaches the log
    // through its exit status.
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    int err = posix_spawnp(&pid, g_program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (err != 0) {
        LogWarning("no web browser could open " + address + " (" + g_program + " could not be started: " +
                   std::strerror(err) + ")");
        return false;
    }
    g_opened.push_back(address);
    Reap(pid, address, g_program);
    return true;
}

}  // namespace rs
