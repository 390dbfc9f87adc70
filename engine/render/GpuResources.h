// Everything the renderer keeps on the GPU for one GL context: its programs, the built-in meshes,
// extruded sprite meshes, sprite textures, font atlases by style and pixel size (baked from the
// fonts the content names for each style), and the batch for textured triangles. Made and destroyed
// while the context is current.
#pragma once

#include <array>
#include <filesystem>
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

class ContentDatabase;

// The switches of a mesh program (see the mesh shader).
struct MeshVariant {
    bool isFog = false;
    bool isExponentialFog = false;  // with isFog
    bool isSmooth = false;
    bool isCutOut = false;
    bool isBaked = false;  // world-space vertices with the light in their colour
};

struct BakedFont {
    std::unique_ptr<FontAtlas> atlas;
    uint32_t texture = 0;
};

class GpuResources {
  public:
    // Fonts are taken from `content` when first drawn; it outlives these resources.
    explicit GpuResources(const ContentDatabase& content);
    ~GpuResources();
    GpuResources(const GpuResources&) = delete;
    GpuResources& operator=(const GpuResources&) = delete;

    // Empty when every program compiled; else the compiler's complaint.
    const std::string& error() const { return buildError; }

    // The mesh program of a variant, built on first use; null if it did not compile.
    const Shader* meshShader(const MeshVariant& variant);
    // The program of the still field's sheets for the variant's fog, built on first use; null
    // (logged) if it did not compile.
    const Shader* sheetShader(const MeshVariant& fog);
    const Shader& quadShader() const { return *builtQuadShader; }
    const Shader& skyShader() const { return *builtSkyShader; }
    const Shader& vignetteShader() const { return *builtVignetteShader; }
    // The mesh of a kind; extruded meshes are built per sprite on first use (null without one).
    GpuMesh* Mesh(MeshKind kind, const Sprite* sprite);
    TextureCache& textures() { return gpuTextures; }
    // The atlas of a style at a pixel size (rounded to whole pixels); null (logged once per style)
    // when the content has no font for the style.
    const BakedFont* Font(FontStyle style, float pixelSize);
    QuadBatch& batch() { return quadBatch; }
    // Binds the attribute-less vertex array that full-screen passes draw with.
    void BindScreenArray() const;

  private:
    // Bakes and uploads the atlas of a style at a size into `font`; logs why not.
    void Bake(FontStyle style, int size, BakedFont& font);
    // Logs the first program that fails and keeps its complaint for error().
    std::unique_ptr<Shader> Build(const char* vertex, const char* fragment,
                                  const std::string& prelude = {});

    const ContentDatabase& content;
    std::string buildError;
    std::array<std::unique_ptr<Shader>, 24>
        meshVariants;  // by fog (none, linear, exp), then switches
    std::array<std::unique_ptr<Shader>, 3> sheetVariants;  // by fog
    std::unique_ptr<Shader> builtQuadShader, builtSkyShader, builtVignetteShader;
    GpuMesh cube, unitQuad, sphere;
    std::map<const Sprite*, std::unique_ptr<GpuMesh>> extruded;
    TextureCache gpuTextures;
    std::map<std::pair<FontStyle, int>, BakedFont> fonts;
    std::array<bool, 2> isFontMissingLogged{};  // by style
    QuadBatch quadBatch;
    uint32_t screenArray = 0;
};

}  // namespace engine
