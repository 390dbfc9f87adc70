#include "engine/content/ObjectLink.h"

#include "engine/content/ComponentType.h"

namespace engine {

bool ComponentQuery::Accepts(const ComponentType& type) const {
    if (exactType) return &type == exactType;
    if (!isA || (cppType && type.cppType == *cppType)) return true;
    // A kind of the type asked for (e.g. a BoxCollider for a Collider): ask an instance.
    const Component* prototype = type.Prototype();
    return prototype && isA(*prototype);
}

}  // namespace engine
