#include "app/stop_signal.h"

#include <SDL.h>
#include <signal.h>

namespace app {
namespace {
volatile sig_atomic_t g_signal = 0;

void OnStop(int signal) { g_signal = signal; }
}  // namespace

void InstallStopSignals() {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction action {};
    action.sa_handler = OnStop;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a read waiting for a command returns
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool StopRequested() { return g_signal != 0; }
int StopSignal() { return g_signal; }

}  // namespace app
