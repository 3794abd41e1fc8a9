#pragma once
// Opening a web address in the system's browser. Only http and https addresses are opened, and
// only as one argument of `xdg-open` started directly (no shell), so an address can never become
// a command. When no browser can be opened a clear line is logged; the game goes on.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rs {

class WebOpener {
public:
    enum class Mode {
        Launch,   // start xdg-open (a real game)
        LogOnly,  // log and remember the address, start nothing (headless runs and tests)
    };
    static void SetMode(Mode mode);
    static Mode mode();
    // Opens `url` when it is a well-formed http or https address; false (with a log line) when it
    // is refused or nothing could be started. The browser's own failure is logged when it ends.
    static bool OpenURL(std::string_view url);
    // Every address handed on this run, oldest first (refused ones are not listed).
    static const std::vector<std::string>& opened();
    static void Reset();
    // The program started for an address (tests point it at a stand-in).
    static void SetProgram(std::string program);
};

// True for an absolute http:// or https:// address with a host and no spaces or control
// characters.
bool IsSafeWebAddress(std::string_view url);

}  // namespace rs
