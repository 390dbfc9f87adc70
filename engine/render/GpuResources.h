// Everything the renderer keeps on the GPU for one GL context: its programs, the built-in meshes,
// extruded sprite meshes, sprite textures, font atlases by style and pixel size, and the batch
// for textured triangles. Made and destroyed while the context is current.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/content/Sprite.h"
#include "engine/render/FontAtlas.h"
#include "engine/render/GpuMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Shader.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Text.h"

namespace engine {

struct BakedFont {
    std::unique_ptr<FontAtlas> atlas;
    uint32_t texture = 0;
};

class GpuResources {
  public:
    GpuResources();
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // Empty when every program compiled; else the compiler's complaint.
    const std::string& error() const { return failure; }

    const Shader& meshShader() const { return *mesh; }
    const Shader& quadShader() const { return *quad; }
    const Shader& skyShader() const { return *sky; }
    const Shader& vignetteShader() const { return *vignette; }
    // The mesh of a kind; extruded meshes are built per sprite on first use (null without one).
    GpuMesh* Mesh(MeshKind kind, const Sprite* sprite);
    TextureCache& textures() { return textureCache; }
    // The atlas of a style at a pixel size (rounded to whole pixels); null if the font is missing.
    const BakedFont* Font(FontStyle style, float pixelSize);
    QuadBatch& batch() { return quadBatch; }
    // Binds the attribute-less vertex array that full-screen passes draw with.
    void BindScreenArray() const;

  private:
    std::unique_ptr<Shader> Build(const char* vertex, const char* fragment);

    std::string failure;
    std::unique_ptr<Shader> mesh, quad, sky, vignette;
    GpuMesh cube, unitQuad, sphere;
    std::map<const Sprite*, std::unique_ptr<GpuMesh>> extruded;
    TextureCache textureCache;
    std::map<std::pair<FontStyle, int>, BakedFont> fonts;
    QuadBatch quadBatch;
    uint32_t screenArray = 0;
};

}  // namespace engine
