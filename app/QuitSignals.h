// Turns the signals that ask a process to stop (SIGTERM from a service manager or `kill`, SIGINT
// from Ctrl-C, SIGHUP when the terminal goes away) into the program's normal quit: the handler
// only records the signal, and the frame loop, which polls it, quits as closing the window does,
// so the play time and the buffered events are saved.
#pragma once

namespace engine {
class Engine;
}

namespace app {

class QuitSignals {
  public:
    // Installs the handlers for the rest of the process. Each acts once: the same signal again
    // takes its default action and ends the process at once, should the quit itself hang.
    static void Install();
    // The number of the first stop signal received since Install, or 0.
    static int Received();
    // "SIGTERM", "SIGINT" or "SIGHUP".
    static const char* Name(int signal);
    // Once a stop signal has come: logs it, asks `engine` to quit as closing the window does, and
    // returns true.
    static bool QuitIfReceived(engine::Engine& engine);
};

}  // namespace app
