// Draws a built-in mesh at its object's world placement: a unit cube (the sprite on each face), a
// unit quad facing -Z, a sphere, or the sprite extruded into a one-pixel-thick solid. Opaque with
// an alpha cut-out: texels (times the colour's alpha) under one half are not drawn.
#pragma once

#include <cstddef>
#include <vector>

#include "engine/content/SpriteRef.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

enum class MeshKind { Cube, Quad, Sphere, ExtrudedSprite };

class MeshRenderer : public Component {
  public:
    MeshKind mesh = MeshKind::Cube;
    SpriteRef sprite;  // none: plain colour
    Color color{1, 1, 1, 1};
    // Shaded by the scene light; otherwise drawn at full colour.
    bool isLit = true;

    // The registry keeps room for every renderer made, so that switching one on in play (a pooled
    // effect waking) does not grow it.
    MeshRenderer();
    ~MeshRenderer() override;

    // The enabled renderers on active objects, in no particular order.
    static const std::vector<MeshRenderer*>& EnabledRenderers() { return enabledRenderers; }

  protected:
    void OnEnable() override;
    void OnDisable() override;

  private:
    static constexpr size_t NotRegistered = static_cast<size_t>(-1);
    static inline std::vector<MeshRenderer*> enabledRenderers;
    static inline size_t madeCount = 0;  // renderers that exist
    size_t registryIndex = NotRegistered;
};

}  // namespace engine
