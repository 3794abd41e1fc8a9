#pragma once
// Ending on request: SIGTERM (a service manager, `kill`, a test harness) and SIGINT (Ctrl-C)
// make the game finish the frame it is in, leave its loop, save its progress and exit, instead
// of dying with a frame's writes in flight. SDL's own handlers for these signals are turned off so
// that every kind of run (window, offscreen, headless, scripted) ends the same way.
namespace app {

// Installs the handlers and unblocks both signals; called first thing in `main` (the few
// milliseconds before it are the loader's, which no handler can cover) and again before SDL
// starts. Blocking reads (a script on standard input) are interrupted rather than resumed, so a
// game waiting for its next command ends too.
void InstallStopSignals();
// True once a stop was asked for.
bool StopRequested();
// The signal that asked (0 when none did).
int StopSignal();

}  // namespace app
