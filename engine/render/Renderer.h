// The renderer: an engine system that draws each frame into the framebuffer bound when the frame
// renders (a window's or an offscreen target's) at the Screen's size: the background, the mesh
// renderers in view (those that stand still merged into world-space buffers, the others in
// instanced batches of one draw call per mesh and texture), the sky where no mesh is, world-space
// text labels, the screen effect, then the interface canvases bottom first. Needs a current GL
// context.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace engine {

class Camera;
struct BakedFont;
class CanvasRenderer;
class GpuResources;
class Shader;
class StaticMeshes;
struct LabelLayouts;
struct MeshBatches;
struct SkyMaterial;

struct RenderStats {
    int drawCalls = 0;
    int batches = 0;    // instanced mesh batches
    int instances = 0;  // mesh renderers drawn
    int64_t triangles = 0;
    int chunksBuilt = 0;  // chunks of the merged still meshes built again
};

class Renderer : public EngineSystem {
  public:
    // Adds itself to the engine's systems; the GL context must be current.
    explicit Renderer(Engine& engine);
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Frames draw only while this is on (a headless run draws only the frames it keeps).
    void SetDrawing(bool isOn) { isRendererDrawing = isOn; }
    bool isDrawing() const { return isRendererDrawing; }
    // Draws the scene now, outside the frame loop.
    void DrawFrame();
    // Meshes that stand still are merged into world-space buffers while they do (on by default;
    // off draws every mesh instanced each frame, as a reference).
    void SetStaticBatching(bool isOn);
    // Still cubes on the lattice of whole units are drawn as sheets (on by default; off draws
    // each of their faces separately, as a reference).
    void SetSheets(bool isOn);
    // Counts of the last drawn frame.
    const RenderStats& stats() const { return lastStats; }
    // Empty when the GPU programs compiled; otherwise what went wrong.
    std::string error() const;

    // Switches the screen effect (a vignette) that post-processing turns on.
    static void SetScreenEffect(bool isOn) { isScreenEffectOn = isOn; }
    static bool screenEffect() { return isScreenEffectOn; }

    void Render() override;

  private:
    void DrawSky(const Camera& camera, const SkyMaterial& sky, RenderStats& stats);
    void DrawMeshes(const Camera& camera, RenderStats& stats);
    // Draws nothing once with the labels' program and state before any label shows: a GL driver
    // may build its code for a drawing state at the state's first draw, and the first reward
    // text of play would otherwise wait for it.
    void WarmLabelDrawing(const Camera& camera, const BakedFont& font);
    void DrawLabels(const Camera& camera, RenderStats& stats);
    void DrawVignette(RenderStats& stats);

    Engine& engine;
    std::unique_ptr<GpuResources> gpu;
    std::unique_ptr<MeshBatches> batches;
    std::unique_ptr<StaticMeshes> statics;
    std::unique_ptr<LabelLayouts> labels;
    // Kept from frame to frame for the interface texts it has laid out.
    std::unique_ptr<CanvasRenderer> canvases;
    RenderStats lastStats;
    bool isLabelDrawingWarm = false;  // the labels' drawing state was drawn with once
    bool isRendererDrawing = true;
    bool isStaticBatchingOn = true;
    bool isSheetsOn = true;
    static inline bool isScreenEffectOn = false;
};

}  // namespace engine
