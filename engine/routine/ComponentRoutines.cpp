// The routine members of Component, kept with the scheduler they forward to.
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/routine/Routine.h"

namespace engine {

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Get().routines().Start(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Get().routines().Stop(handle);
}

void Component::StopAllRoutines() {
    Engine::Get().routines().StopAll(*this);
}

}  // namespace engine
