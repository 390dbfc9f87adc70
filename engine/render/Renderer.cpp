#include "engine/render/Renderer.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/core/GameObject.h"
#include "engine/core/ObjectId.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Gl.h"
#include "engine/render/GpuResources.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/render/SkyMaterial.h"
#include "engine/render/StaticMeshes.h"
#include "engine/render/TextLabel.h"
#include "engine/render/TextLayout.h"
#include "engine/render/ViewVolume.h"

namespace engine {

namespace {
// World-space labels are baked at this pixel size and scaled to their world size.
constexpr float LabelPixels = 64;

Vec4 ToVec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// A texel alpha times a colour alpha at or above this is surely one half or more on the GPU too.
constexpr float CutOutMargin = 0.5f + 1.0f / 512;

// The fog as the mesh programs take it (their uFog); without one they work out none.
struct MeshFog {
    bool isOn = false;
    bool isExponential = false;
    Vec2 coefficients{0, 1};
};

MeshFog FogOf(const RenderSettings& settings) {
    if (!settings.fog) return {};
    constexpr float Log2OfE = 1.44269504f;  // e^-x = 2^-(x log2 e)
    const float density = settings.fogDensity;
    switch (settings.fogMode) {
        case FogMode::Linear: {
            const float span = std::max(settings.fogEndDistance - settings.fogStartDistance, 1e-5f);
            return {true, false, Vec2(-1 / span, settings.fogEndDistance / span)};
        }
        case FogMode::Exponential:
            return {true, true, Vec2(density * Log2OfE, 0)};
        case FogMode::ExponentialSquared:
            return {true, true, Vec2(0, density * density * Log2OfE)};
    }
    return {};
}

// World labels are tested against the meshes' depth without writing it, and blended over what is
// behind them.
void BeginLabelState() {
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void EndLabelState() {
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void UseMeshShader(const Shader& shader, const Camera& camera, const RenderSettings& settings,
                   const MeshFog& fog) {
    shader.Use();
    shader.Set("uView", camera.viewMatrix());
    shader.Set("uProjection", camera.projectionMatrix());
    shader.Set("uTexture", 0);
    const MeshLight light = settings.meshLight();
    shader.Set("uLightDirection", light.direction);
    shader.Set("uLightColor", light.color);
    shader.Set("uAmbient", light.ambient);
    shader.Set("uFogColor", ToVec4(settings.fogColor));
    shader.Set("uFog", fog.coefficients);
}
}  // namespace

// The mesh renderers of a frame drawn instanced, grouped by what they are drawn with.
struct MeshBatches {
    // Instances a batch has room for when its key first shows, so that effects and tools coming
    // into view in play rarely grow it.
    static constexpr size_t ReservedInstances = 64;

    std::map<MeshDrawKey, std::vector<MeshInstance>> byKey;

    void Add(const MeshDrawKey& key, const MeshInstance& instance) {
        std::vector<MeshInstance>& instances = byKey[key];
        if (instances.capacity() == 0) instances.reserve(ReservedInstances);
        instances.push_back(instance);
    }

    void Clear() {
        for (auto& [key, instances] : byKey) instances.clear();
    }
};

// World labels' sort list and laid-out texts, kept from frame to frame: a label's layout is built
// again only when its text, style or alignment changes. A hidden label keeps its entry, so that
// labels shown again and again (reward texts) reuse it; entries of labels that are gone are
// dropped as the list grows.
struct LabelLayouts {
    struct Entry {
        std::string text;
        FontStyle style = FontStyle::Normal;
        TextAlignment alignment = TextAlignment::MiddleCenter;
        TextBlock block;
    };
    // Labels that fit in the lists as first made, so that the first labels of play (reward
    // texts) do not grow them; more than a field shows at once.
    static constexpr size_t ReservedLabels = 64;
    // Glyphs a new label's layout has room for before it grows: a reward text's "+" and digits.
    static constexpr size_t ReservedGlyphs = 16;

    std::vector<std::pair<float, const TextLabel*>> order;
    std::unordered_map<uint64_t, Entry> byLabel;  // by the label's id
    size_t dropAt = ReservedLabels;               // the size at which gone labels are dropped

    LabelLayouts() {
        order.reserve(ReservedLabels);
        byLabel.reserve(ReservedLabels);
    }

    static uint64_t KeyOf(ObjectId id) { return (uint64_t{id.index} << 32) | id.generation; }

    const TextBlock& Of(const TextLabel& label, const FontAtlas& atlas) {
        auto [item, isNew] = byLabel.try_emplace(KeyOf(label.instanceId()));
        Entry& entry = item->second;
        if (isNew) entry.block.quads.reserve(ReservedGlyphs);
        if (isNew || entry.text != label.text || entry.style != label.fontStyle ||
            entry.alignment != label.alignment) {
            entry.text = label.text;
            entry.style = label.fontStyle;
            entry.alignment = label.alignment;
            TextLayout::BuildInto(entry.block, atlas, label.text, Rect{}, label.alignment, 1, 0);
        }
        return entry.block;
    }
    void EndFrame() {
        if (byLabel.size() < dropAt) return;
        std::erase_if(byLabel, [](const auto& item) {
            const ObjectId id{static_cast<uint32_t>(item.first >> 32),
                              static_cast<uint32_t>(item.first)};
            return !ObjectTable::IsAlive(id);
        });
        dropAt = std::max(ReservedLabels, byLabel.size() * 2);
    }
};

Renderer::Renderer(Engine& engine)
    : engine(engine),
      gpu(std::make_unique<GpuResources>(engine.content())),
      canvases(std::make_unique<CanvasRenderer>(*gpu)) {
    engine.AddSystem(this);
}

Renderer::~Renderer() {
    engine.RemoveSystem(this);
}

std::string Renderer::error() const {
    return gpu->error();
}

void Renderer::SetStaticBatching(bool isOn) {
    isStaticBatchingOn = isOn;
    if (!isOn && statics) statics->Clear();
}

void Renderer::SetSheets(bool isOn) {
    isSheetsOn = isOn;
    if (statics) statics->SetSheets(isOn);
}

void Renderer::Render() {
    if (isRendererDrawing) DrawFrame();
}

void Renderer::DrawFrame() {
    RenderStats stats;
    glViewport(0, 0, Screen::width(), Screen::height());
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    const Camera* camera = Camera::main();
    const Color background = camera ? camera->backgroundColor : Color{0, 0, 0, 1};
    glClearColor(background.r, background.g, background.b, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (camera) {
        DrawMeshes(*camera, stats);
        // After the meshes: the sky's pixels that meshes cover cost only their depth test.
        const RenderSettings& settings = RenderSettings::Current();
        if (camera->clearFlags == CameraClearFlags::Skybox && settings.skybox) {
            DrawSky(*camera, *settings.skybox, stats);
        }
        DrawLabels(*camera, stats);
    }
    if (isScreenEffectOn) DrawVignette(stats);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    stats.drawCalls += canvases->Draw();
    glDisable(GL_BLEND);
    lastStats = stats;
}

void Renderer::DrawSky(const Camera& camera, const SkyMaterial& sky, RenderStats& stats) {
    // Only the view's rotation matters for directions.
    Mat4 rotationOnly = camera.viewMatrix();
    rotationOnly[3] = Vec4(0, 0, 0, 1);
    const Shader& shader = gpu->skyShader();
    // On the far plane, behind everything drawn, and leaving the depth buffer as it is.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    shader.Use();
    shader.Set("uInverseViewProjection", glm::inverse(camera.projectionMatrix() * rotationOnly));
    shader.Set("uTop", ToVec4(sky.topColor));
    shader.Set("uHorizon", ToVec4(sky.horizonColor));
    shader.Set("uBottom", ToVec4(sky.bottomColor));
    shader.Set("uExponent", std::max(sky.exponent, 0.01f));
    gpu->BindScreenArray();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDepthFunc(GL_LESS);
    ++stats.drawCalls;
}

void Renderer::DrawMeshes(const Camera& camera, RenderStats& stats) {
    if (!batches) batches = std::make_unique<MeshBatches>();
    if (!statics) {
        statics = std::make_unique<StaticMeshes>(*gpu->Mesh(MeshKind::Cube, nullptr));
        statics->SetSheets(isSheetsOn);
    }
    batches->Clear();
    const RenderSettings& settings = RenderSettings::Current();
    const ViewVolume volume(camera.projectionMatrix() * camera.viewMatrix());
    statics->BeginFrame(settings.meshLight());
    const int64_t chunksBuiltBefore = statics->chunkBuildCount();
    for (const MeshRenderer* renderer : MeshRenderer::EnabledRenderers()) {
        // What goes away at the end of this frame is not drawn in it, so a block replaced this
        // frame never shows under its replacement.
        if (renderer->gameObject().isDestroyPending()) continue;
        const Sprite* sprite = renderer->sprite.Get();
        GpuMesh* mesh = gpu->Mesh(renderer->mesh, sprite);
        if (!mesh) continue;
        const SpriteTexture texture = gpu->textures().Lookup(sprite);
        // Texels keep at least this alpha times the colour's: at one half or more (with a margin
        // for rounding) none is cut out, and the cheaper program without the cut-out draws it.
        const bool isCutOut = texture.minAlpha * renderer->color.a < CutOutMargin;
        const MeshDrawKey key{isCutOut, mesh, texture.texture};
        const MeshInstance instance{renderer->transform().localToWorldMatrix(),
                                    ToVec4(renderer->color),
                                    Vec4(renderer->isLit ? 1 : 0, 0, 0, 0)};
        if (isStaticBatchingOn && statics->Offer(renderer, key, instance, sprite)) continue;
        if (!volume.MayShowUnitMesh(instance.model)) continue;
        batches->Add(key, instance);
    }
    statics->EndFrame();
    stats.chunksBuilt = static_cast<int>(statics->chunkBuildCount() - chunksBuiltBefore);

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glActiveTexture(GL_TEXTURE0);
    const MeshFog fog = FogOf(settings);
    // The still opaque meshes first: what they hide costs the rest little.
    const Shader* baked = statics->hasFaces()
                              ? gpu->meshShader({fog.isOn, fog.isExponential, false, false, true})
                              : nullptr;
    if (baked) {
        UseMeshShader(*baked, camera, settings, fog);
        statics->Draw(volume, stats);
    }
    const Shader* sheets =
        statics->hasSheets() ? gpu->sheetShader({fog.isOn, fog.isExponential}) : nullptr;
    if (sheets) {
        UseMeshShader(*sheets, camera, settings, fog);
        sheets->Set("uSprites", 0);
        sheets->Set("uCells", 1);
        statics->DrawSheets(volume, stats);
    } else if (statics->hasSheets()) {
        // A GL that cannot build the sheet program draws the faces separately from the next frame.
        SetSheets(false);
    }
    const Shader* current = nullptr;
    for (const auto& [key, instances] : batches->byKey) {
        if (instances.empty()) continue;
        const Shader* shader =
            gpu->meshShader({fog.isOn, fog.isExponential, key.mesh->isSmooth(), key.isCutOut});
        if (!shader) continue;
        if (shader != current) {
            UseMeshShader(*shader, camera, settings, fog);
            current = shader;
        }
        glBindTexture(GL_TEXTURE_2D, key.texture);
        key.mesh->DrawInstanced(instances);
        ++stats.drawCalls;
        ++stats.batches;
        stats.instances += static_cast<int>(instances.size());
        stats.triangles += static_cast<int64_t>(key.mesh->triangleCount()) * instances.size();
    }
    glDisable(GL_CULL_FACE);
}

void Renderer::DrawLabels(const Camera& camera, RenderStats& stats) {
    // Looked up (and baked, the first time) even while no label shows, so that the first labels
    // of play, reward texts, are drawn without building the fonts then.
    const BakedFont* regular = gpu->Font(FontStyle::Normal, LabelPixels);
    const BakedFont* bold = gpu->Font(FontStyle::Bold, LabelPixels);
    if (!labels) labels = std::make_unique<LabelLayouts>();
    if (!regular || !bold) return;
    if (!isLabelDrawingWarm) WarmLabelDrawing(camera, *regular);
    if (TextLabel::EnabledLabels().empty()) return;
    // Farthest first, so nearer labels blend over farther ones.
    const Mat4 view = camera.viewMatrix();
    std::vector<std::pair<float, const TextLabel*>>& order = labels->order;
    order.clear();
    for (const TextLabel* label : TextLabel::EnabledLabels()) {
        if (label->text.empty() || label->gameObject().isDestroyPending()) continue;
        const Vec4 seen = view * Vec4(label->transform().position(), 1);
        order.emplace_back(seen.z, label);
    }
    std::sort(order.begin(), order.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });

    BeginLabelState();
    QuadBatch& batch = gpu->batch();
    batch.ResetDrawCalls();
    batch.Begin(gpu->quadShader(), camera.projectionMatrix() * view);
    for (const auto& [depth, label] : order) {
        const BakedFont& font = label->fontStyle == FontStyle::Bold ? *bold : *regular;
        const TextBlock& block = labels->Of(*label, *font.atlas);
        const float unitsPerPixel = label->fontSize * 0.1f / font.atlas->lineHeight();
        const Mat4& world = label->transform().localToWorldMatrix();
        const Vec4 color = ToVec4(label->color);
        auto corner = [&](Vec2 p, Vec2 uv) {
            return QuadVertex{Vec3(world * Vec4(p * unitsPerPixel, 0, 1)), uv, color};
        };
        for (const GlyphQuad& g : block.quads) {
            const QuadVertex corners[4] = {
                corner(g.min, Vec2(g.uvMin.x, g.uvMax.y)), corner(Vec2(g.max.x, g.min.y), g.uvMax),
                corner(g.max, Vec2(g.uvMax.x, g.uvMin.y)), corner(Vec2(g.min.x, g.max.y), g.uvMin)};
            batch.AddPolygon(font.texture, corners, 4);
        }
    }
    batch.Flush();
    labels->EndFrame();
    stats.drawCalls += batch.drawCalls();
    EndLabelState();
}

void Renderer::WarmLabelDrawing(const Camera& camera, const BakedFont& font) {
    isLabelDrawingWarm = true;
    BeginLabelState();
    QuadBatch& batch = gpu->batch();
    batch.Begin(gpu->quadShader(), camera.projectionMatrix() * camera.viewMatrix());
    // A triangle of no area, clear: it covers no pixel.
    const QuadVertex point{Vec3(0), Vec2(0), Vec4(0)};
    const QuadVertex corners[3] = {point, point, point};
    batch.AddPolygon(font.texture, corners, 3);
    batch.Flush();
    EndLabelState();
}

void Renderer::DrawVignette(RenderStats& stats) {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    const Shader& shader = gpu->vignetteShader();
    shader.Use();
    shader.Set("uAspect", Screen::aspect());
    gpu->BindScreenArray();
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    ++stats.drawCalls;
}

}  // namespace engine
