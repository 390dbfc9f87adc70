// A field value naming a sprite of the content; empty when no sprite is set.
#pragma once

#include "engine/content/Sprite.h"

namespace engine {

class SpriteRef {
  public:
    SpriteRef() = default;
    SpriteRef(const Sprite* sprite) : target(sprite) {}

    const Sprite* Get() const { return target; }
    bool IsValid() const { return target != nullptr; }
    explicit operator bool() const { return IsValid(); }
    const Sprite* operator->() const { return target; }
    const Sprite& operator*() const { return *target; }
    bool operator==(const SpriteRef&) const = default;

  private:
    const Sprite* target = nullptr;
};

}  // namespace engine
