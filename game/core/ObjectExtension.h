// The registry of objects kept alive across scene loads, in registration order. Level scenes walk
// it to find the session data that the loading scene left behind.
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Portability.h"
#include "engine/core/Ref.h"

namespace game {

class ObjectExtension {
  public:
    // Registers the object (duplicates allowed) and keeps it alive across scene loads.
    static void DontDestroyOnLoad(engine::GameObject* object);
    // Removes the object's first registration and destroys it through the engine. Spelt Destory
    // on purpose: that is the operation's established name.
    static void Destory(engine::GameObject* object);
    // A copy of the registrations in order; destroyed objects read as empty.
    static std::vector<engine::Ref<engine::GameObject>> GetSavedObjects();

  private:
    // Lives as long as the process; constant-initialised, so it is ready before any other static.
    static inline PICKFALL_CONSTINIT_CONTAINER std::vector<engine::Ref<engine::GameObject>>
        savedObjects;
};

}  // namespace game
