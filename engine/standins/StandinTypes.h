// Registration of the stand-ins' component types with the content types: the joystick, the
// virtual camera and its noise, the animator and the post-processing placeholders.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterStandinTypes(TypeRegistry& registry);

}  // namespace engine
