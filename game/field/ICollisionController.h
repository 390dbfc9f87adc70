// What a collider's forwarding component tells: a contact with `collision`, trigger or solid, has
// begun.
#pragma once

namespace engine {
class Collider;
}

namespace game {

class ICollisionController {
  public:
    virtual void onCollisionEnter(engine::Collider& collision) = 0;

  protected:
    ~ICollisionController() = default;
};

}  // namespace game
