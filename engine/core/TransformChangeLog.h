// The transforms of a watched set whose world placement may have changed since they were last
// taken, each listed once. A system that mirrors many transforms that rarely move (the physics
// world's static colliders) looks at these instead of checking every transform's stamp. A
// transform is listed when its stamp grows, so one that changes again before its world placement
// is read is not listed again: whoever took it has not read the first change yet.
#pragma once

#include <vector>

namespace engine {

class Transform;

class TransformChangeLog {
  public:
    TransformChangeLog() = default;
    // Every transform still watched stops being watched.
    ~TransformChangeLog();
    TransformChangeLog(const TransformChangeLog&) = delete;
    TransformChangeLog& operator=(const TransformChangeLog&) = delete;

    // Counted: a transform watched twice is watched until it is unwatched twice. A transform is
    // watched by one log at a time.
    void Watch(Transform& transform);
    void Unwatch(Transform& transform);
    // The transforms changed since the last call, each once; the list is valid until the next
    // call, and what changes meanwhile goes into the next one.
    const std::vector<Transform*>& Take();

    // Used by Transform.
    void Add(Transform& transform);
    void Forget(Transform& transform);

  private:
    std::vector<Transform*> changed;
    std::vector<Transform*> taken;
    std::vector<Transform*> watched;  // each watched transform once, for the destructor
};

}  // namespace engine
