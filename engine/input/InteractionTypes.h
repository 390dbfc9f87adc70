// Registration of the interaction side's component types with the content types: the event
// system and buttons, and the platform stand-ins (virtual camera and its noise, joystick,
// animator, post-processing). Call after the render types, whose RectTransform it refers to.
#pragma once

namespace engine {

class TypeRegistry;

void RegisterInteractionTypes(TypeRegistry& registry);

}  // namespace engine
