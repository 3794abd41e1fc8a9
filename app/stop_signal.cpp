#include "app/stop_signal.h"

#include <SDL.h>
#include <pthread.h>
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
    // A launcher may hand the game these signals blocked (the mask survives exec), and one may
    // already be waiting: unblocked here, after the handler is in place, it ends the run as any
    // later one would instead of being held for ever.
    sigset_t stops;
    sigemptyset(&stops);
    sigaddset(&stops, SIGTERM);
    sigaddset(&stops, SIGINT);
    pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

bool StopRequested() { return g_signal != 0; }
int StopSignal() { return g_signal; }

}  // namespace app
