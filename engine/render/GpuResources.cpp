/*
 * Builds the renderer's GPU objects and caches them. The constructor makes what is needed from the
 * start, while other shader variants, sprite meshes and fonts are made when first asked for and
 * then found again by their key. Failures are cached as well: an invalid shader or a font entry
 * without an atlas stays in place, so the lookup returns null from then on without trying again.
 */
#include "engine/render/GpuResources.h"

#include <algorithm>
#include <cmath>

#include "engine/content/ContentDatabase.h"
#include "engine/core/Log.h"
#include "engine/render/Gl.h"
#include "engine/render/ShaderSources.h"

namespace engine {

namespace {

// Uploaded as white with the coverage as alpha, so glyphs take the vertex colour. Four channels
// rather than a swizzled single one: WebGL2 has no texture swizzle.
uint32_t UploadCoverage(const FontAtlas& atlas) {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows of four-byte texels are always a multiple of 4 long, so this alignment adds no padding
    // at any width.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, atlas.width(), atlas.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, atlas.WhiteWithCoverage().data());
    // There are no mipmaps, and the default minifying filter would need them to sample the texture
    // at all.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}
}  // namespace

GpuResources::GpuResources(const ContentDatabase& content)
    : content(content),
      cube(MeshData::Cube()),
      unitQuad(MeshData::Quad()),
      sphere(MeshData::Sphere()) {
    // The plain variant with and without fog, so that error() tells at once.
    meshShader(MeshVariant{});
    meshShader(MeshVariant{.isFog = true});
    builtQuadShader = Build(shaders::QuadVertex, shaders::QuadFragment);
    builtSkyShader = Build(shaders::SkyVertex, shaders::SkyFragment);
    builtVignetteShader = Build(shaders::ScreenVertex, shaders::VignetteFragment);
    glGenVertexArrays(1, &screenArray);
}

GpuResources::~GpuResources() {
    // An entry whose font failed to bake has texture 0, which GL ignores.
    for (auto& [key, font] : fonts) glDeleteTextures(1, &font.texture);
    glDeleteVertexArrays(1, &screenArray);
}

std::unique_ptr<Shader> GpuResources::Build(const char* vertex, const char* fragment,
                                            const std::string& prelude) {
    auto shader = std::make_unique<Shader>(vertex, fragment, prelude);
    // Only the first complaint is kept and logged. The shader is returned even when invalid, so
    // the accessors for the quad, sky and vignette programs have an object to refer to.
    if (!shader->isValid() && buildError.empty()) {
        buildError = shader->error();
        Log::Error("renderer: " + buildError);
    }
    return shader;
}

namespace {

// The fog switches' index (none, linear, exponential) and their lines for a program's prelude.
int FogIndex(const MeshVariant& variant) {
    // Exponential fog counts only with fog switched on; FogDefines applies the same rule, so
    // variants sharing an index also share their program text.
    return variant.isFog ? (variant.isExponentialFog ? 2 : 1) : 0;
}

std::string Define(const char* name, bool isOn) {
    return std::string("#define ") + name + (isOn ? " 1\n" : " 0\n");
}

std::string FogDefines(const MeshVariant& variant) {
    return Define("FOG", variant.isFog) +
           Define("EXP_FOG", variant.isFog && variant.isExponentialFog);
}

}  // namespace

const Shader* GpuResources::meshShader(const MeshVariant& variant) {
    // Baked vertices are flat and opaque: their programs take no other switch.
    const bool isSmooth = variant.isSmooth && !variant.isBaked;
    const bool isCutOut = variant.isCutOut && !variant.isBaked;
    std::unique_ptr<Shader>& shader =
        meshVariants[FogIndex(variant) * 8 + (variant.isBaked ? 4 : 0) + (isSmooth ? 2 : 0) +
                     (isCutOut ? 1 : 0)];
    if (!shader) {
        const std::string defines =
            FogDefines(variant) + Define("SMOOTH", isSmooth) + Define("CUT_OUT", isCutOut);
        shader = Build(variant.isBaked ? shaders::BakedMeshVertex : shaders::MeshVertex,
                       shaders::MeshFragment, defines + shaders::MeshShared);
    }
    return shader->isValid() ? shader.get() : nullptr;
}

const Shader* GpuResources::sheetShader(const MeshVariant& fog) {
    // Only the fog switches of the variant are read.
    std::unique_ptr<Shader>& shader = sheetVariants[FogIndex(fog)];
    if (!shader) {
        // Not kept as the resources' error: the renderer then draws the faces separately.
        shader = std::make_unique<Shader>(shaders::SheetVertex, shaders::SheetFragment,
                                          FogDefines(fog) + shaders::MeshShared);
        if (!shader->isValid()) {
            Log::Error("renderer: sheet program (faces are drawn separately): " + shader->error());
        }
    }
    return shader->isValid() ? shader.get() : nullptr;
}

GpuMesh* GpuResources::Mesh(MeshKind kind, const Sprite* sprite) {
    switch (kind) {
        case MeshKind::Cube:
            return &cube;
        case MeshKind::Quad:
            return &unitQuad;
        case MeshKind::Sphere:
            return &sphere;
        case MeshKind::ExtrudedSprite:
            break;
    }
    if (!sprite) return nullptr;
    // Keyed by the sprite's address, so two sprites with equal pixels get a mesh each. The map
    // owns the mesh, and the returned pointer stays good while these resources live.
    auto& built = extruded[sprite];
    if (!built) built = std::make_unique<GpuMesh>(MeshData::ExtrudedSprite(*sprite));
    return built.get();
}

const BakedFont* GpuResources::Font(FontStyle style, float pixelSize) {
    // Rounding comes before the limits: 17.6 and 18.2 share the atlas of size 18, and 3.2 becomes
    // 3, then 4.
    const int size = std::clamp(static_cast<int>(std::lround(pixelSize)), 4, 512);
    // The entry is added before baking and stays if that fails, so a failing style and size is
    // tried and logged once. Map entries do not move, so pointers returned earlier survive later
    // insertions.
    auto [entry, isNew] = fonts.try_emplace({style, size});
    BakedFont& font = entry->second;
    if (isNew) Bake(style, size, font);
    return font.atlas ? &font : nullptr;
}

void GpuResources::Bake(FontStyle style, int size, BakedFont& font) {
    const bool isBold = style == FontStyle::Bold;
    const FontFile* file = content.StyleFont(isBold ? FontStyles::Bold : FontStyles::Regular);
    if (!file) {
        // Each size has its own entry and arrives here separately; the flag keeps a style without
        // a font to one message over all sizes.
        if (isFontMissingLogged[isBold]) return;
        isFontMissingLogged[isBold] = true;
        Log::Error(std::string("no font for ") + (isBold ? "bold" : "regular") +
                   " text: the content's fonts/fonts.json names none");
        return;
    }
    std::string error;
    font.atlas = FontAtlas::Bake(file->bytes, file->file, static_cast<float>(size), &error);
    if (!font.atlas) {
        Log::Error(error);
        return;
    }
    font.texture = UploadCoverage(*font.atlas);
}

void GpuResources::BindScreenArray() const {
    // Core profile GL refuses to draw without a vertex array bound, even when the vertex shader
    // reads no attributes.
    glBindVertexArray(screenArray);
}

}  // namespace engine
