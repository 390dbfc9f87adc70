// Moves its object in a straight line to a target point in world space, either at a fixed speed
// or so as to arrive within a given time, and reports arrival through a callback. One segment at
// a time: a new start replaces the target, and only arrival ends a move.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Stopwatch.h"

namespace game {

class MyToolMoved : public engine::Component {
  public:
    using OnComplete = std::function<void()>;

    engine::Vec3 _targetPos{0, 0, 0};
    bool isMove = false;
    float _speed = 0;  // world units per second under the speed rule
    float _time = 0;   // seconds left under the time rule; 0 selects the speed rule
    OnComplete onCompleteCallback;
    std::optional<engine::Stopwatch> watch;  // times a timed move; made by OnMoveTime

    // Starts or re-targets a move at inSpeed; keeps the stored callback and the time left.
    void Move(const engine::Vec3& inTargetPos, float inSpeed);
    // The same, storing onComplete (which may be empty) as the callback.
    void OnMove(const engine::Vec3& inTargetPos, float inSpeed, OnComplete onComplete);
    // Starts or re-targets a move that arrives after inTime seconds, timed by a new stopwatch.
    void OnMoveTime(const engine::Vec3& inTargetPos, float inTime, OnComplete onComplete);

  protected:
    void Update() override;

  private:
    // A start whose target is where the object already stands is ignored entirely.
    bool IsAtTarget(const engine::Vec3& target) const;
    void Complete();
};

}  // namespace game
