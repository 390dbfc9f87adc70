#include "game/player/MyToolMoved.h"

#include <glm/geometric.hpp>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

namespace {
// Squared distance under which a target counts as reached already (0.00001 units).
constexpr float SameSpotSquared = 1e-10f;
constexpr float DirectionEpsilon = 0.00001f;
}  // namespace

bool MyToolMoved::IsAtTarget(const engine::Vec3& target) const {
    const engine::Vec3 offset = target - transform().position();
    return glm::dot(offset, offset) < SameSpotSquared;
}

void MyToolMoved::Move(const engine::Vec3& inTargetPos, float inSpeed) {
    if (IsAtTarget(inTargetPos)) return;
    _speed = inSpeed;
    _targetPos = inTargetPos;
    isMove = true;
}

void MyToolMoved::OnMove(const engine::Vec3& inTargetPos, float inSpeed, OnComplete onComplete) {
    if (IsAtTarget(inTargetPos)) return;
    onCompleteCallback = std::move(onComplete);
    _speed = inSpeed;
    _targetPos = inTargetPos;
    isMove = true;
}

void MyToolMoved::OnMoveTime(const engine::Vec3& inTargetPos, float inTime, OnComplete onComplete) {
    if (IsAtTarget(inTargetPos)) return;
    onCompleteCallback = std::move(onComplete);
    _speed = 0;
    _time = inTime;
    _targetPos = inTargetPos;
    isMove = true;
    watch = engine::Stopwatch::StartNew();
}

void MyToolMoved::Update() {
    if (!isMove) return;
    const engine::Vec3 position = transform().position();
    const float distance = glm::length(_targetPos - position);
    const float dt = engine::Engine::Get().time().deltaTime;
    float speed = _speed;
    if (_time != 0) {
        // Covers the remaining distance in the time that was left before this frame.
        const float timeLeft = _time;
        _time = timeLeft - dt;
        if (_time <= 0) {
            _time = 0;
            Complete();
            return;
        }
        speed = distance / timeLeft;
    }
    // A step that would pass the target lands on it; a step of exactly the distance does not.
    if (speed * dt > distance) {
        Complete();
        return;
    }
    const engine::Vec3 offset = _targetPos - position;
    const float length = glm::length(offset);
    const engine::Vec3 direction =
        length > DirectionEpsilon ? offset / length : engine::Vec3(0, 0, 0);
    transform().SetPosition(position + direction * speed * dt);
}

void MyToolMoved::Complete() {
    isMove = false;
    transform().SetPosition(_targetPos);
    // The callback stays stored: a later Move completes with it again.
    if (onCompleteCallback) onCompleteCallback();
    if (watch) {
        watch->Stop();
        engine::Log::Info(std::to_string(watch->ElapsedMilliseconds()));
    }
}

}  // namespace game
