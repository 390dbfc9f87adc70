// Sequence: a handle to a chain of tweens played one after another. It plays from the frame in
// which it is created; build it in that same call. Each tween takes its start value when the
// sequence reaches it.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Tween.h"

namespace engine {

class TweenManager;

class Sequence {
  public:
    Sequence() = default;

    bool IsActive() const;
    // Adds a running tween after everything so far; the sequence drives it from now on.
    Sequence Append(Tween tween) const;
    // Adds a tween that starts together with the one appended or inserted last.
    Sequence Join(Tween tween) const;
    // Adds a tween that starts `seconds` after the start of the sequence.
    Sequence Insert(float seconds, Tween tween) const;
    // Adds a pause after everything so far.
    Sequence AppendInterval(float seconds) const;
    // Number of passes of the whole chain (1 = once, -1 = endless).
    Sequence SetLoops(int loops, LoopType type = LoopType::Restart) const;
    Sequence OnComplete(std::function<void()> callback) const;
    // Stops the sequence and its tweens where they stand, without callbacks.
    void Kill() const;

    bool operator==(const Sequence&) const = default;

  private:
    friend class TweenManager;
    Sequence(TweenManager* manager, uint32_t index, uint32_t generation)
        : manager(manager), index(index), generation(generation) {}
    Tween AsTween() const { return {manager, index, generation}; }

    TweenManager* manager = nullptr;
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = none
};

}  // namespace engine
