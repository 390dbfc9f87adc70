/*
 * Keeps each coroutine frame with one owner: moving a Routine or calling Release empties the
 * source, and a handle still held at the end is destroyed here.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <exception>
#include <string>
#include <utility>

#include "engine/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A throwing routine would leave the scheduler resuming a broken frame: stop loudly.
    std::string what = "unknown exception";
    try {
        // Rethrows the exception in flight so the handlers below can tell its type.
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("routine threw: " + what);
    std::terminate();
}

Routine::Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, nullptr)) {}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle) handle.destroy();
        handle = std::exchange(other.handle, nullptr);
    }
    return *this;
}

Routine::~Routine() {
    if (handle) handle.destroy();
}

Routine::Handle Routine::Release() {
    return std::exchange(handle, nullptr);
}

Routine::Wait WaitForSeconds(float seconds) {
    // Negative seconds become 0, and so does NaN, because max keeps its first argument when the
    // comparison is false.
    return {std::max(0.0, double{seconds})};
}

Routine::Wait NextFrame() {
    return {};
}

}  // namespace engine
