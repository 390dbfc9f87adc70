// RoutineHandle: names one started routine so it can be stopped; a stale handle stops nothing.
#pragma once

#include <cstdint>

namespace engine {

struct RoutineHandle {
    uint64_t id = 0;  // 0 = none; otherwise a slot with its generation

    bool isNone() const { return id == 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace engine
