// Tween: a handle to one running tween (an id with a generation), never a pointer, so a handle kept
// after the tween ended is harmless. Setters return the handle for chaining.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace engine {

class TweenManager;

// What a tween does after a pass: start over from the start value, or run back to it.
enum class LoopType : uint8_t { Restart, Yoyo };

class Tween {
  public:
    Tween() = default;

    // True until the tween completes, is killed or dies with its target.
    bool IsActive() const;
    Tween SetEase(Ease ease) const;
    // Number of passes (1 = once, -1 = endless); with Yoyo each way is a pass, so 2 goes there and
    // back. Set it before the tween is appended to a sequence.
    Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
    // Called once after the last pass (inside a sequence: whenever the sequence plays through the
    // tween's end); not when killed or when the target is destroyed. It may create and kill tweens.
    Tween OnComplete(std::function<void()> callback) const;
    // Stops the tween where it stands, without its callback. Harmless on an ended handle.
    void Kill() const;

    bool operator==(const Tween&) const = default;

  private:
    friend class TweenManager;
    friend class Sequence;
    Tween(TweenManager* manager, uint32_t index, uint32_t generation)
        : manager(manager), index(index), generation(generation) {}

    TweenManager* manager = nullptr;
    uint32_t index = 0;
    uint32_t generation = 0;  // 0 = none
};

}  // namespace engine
