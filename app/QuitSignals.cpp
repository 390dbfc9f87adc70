#include "app/QuitSignals.h"

#include <signal.h>

#include <csignal>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace app {

namespace {

constexpr int StopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Written by the handler, read by the frame loop: a lock-free sig_atomic_t is all a handler may
// touch.
volatile std::sig_atomic_t received = 0;

extern "C" void OnStopSignal(int signal) {
    if (received == 0) received = signal;
}

}  // namespace

void QuitSignals::Install() {
    struct sigaction action {};
    action.sa_handler = &OnStopSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART: a write to a save file in progress is not cut short by the signal.
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    for (int signal : StopSignals) sigaction(signal, &action, nullptr);
}

int QuitSignals::Received() {
    return received;
}

const char* QuitSignals::Name(int signal) {
    switch (signal) {
        case SIGTERM:
            return "SIGTERM";
        case SIGINT:
            return "SIGINT";
        case SIGHUP:
            return "SIGHUP";
        default:
            return "a stop signal";
    }
}

bool QuitSignals::QuitIfReceived(engine::Engine& engine) {
    const int signal = Received();
    if (signal == 0) return false;
    engine::Log::Info(std::string("quitting on ") + Name(signal));
    engine.RequestQuit();
    return true;
}

}  // namespace app
