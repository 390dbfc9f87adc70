#include "engine/ui/GraphicIndex.h"

#include <algorithm>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace engine {

namespace {

struct Stamped {
    const Transform* transform = nullptr;
    uint64_t stamp = 0;
};

struct SortedCanvas {
    const Canvas* canvas = nullptr;
    int sortingOrder = 0;
};

struct State {
    std::vector<Graphic*> enabledGraphics;  // every enabled graphic, in or out of a canvas
    uint64_t version = 1;
    uint64_t builtVersion = 0;
    std::vector<GraphicIndex::Entry> entries;
    std::vector<SortedCanvas> canvases;
    std::vector<Stamped> stamps;
    // The lists a rebuild walks, kept for their room.
    std::vector<Canvas*> canvasScratch;
    std::vector<Graphic*> graphicScratch;
};

State& state() {
    static State shared;
    return shared;
}

// The stamp of a transform grows only when its world placement is clean, so it is read here
// first: any later change, to it or above it, then shows as a new stamp.
void Record(std::vector<Stamped>& stamps, const Transform& transform) {
    transform.localToWorldMatrix();
    stamps.push_back({&transform, transform.changeStamp()});
}

bool IsCurrent(const State& s) {
    if (s.builtVersion != s.version) return false;
    for (const SortedCanvas& sorted : s.canvases) {
        if (sorted.canvas->sortingOrder != sorted.sortingOrder) return false;
    }
    return std::all_of(s.stamps.begin(), s.stamps.end(), [](const Stamped& stamped) {
        return stamped.transform->changeStamp() == stamped.stamp;
    });
}

void Rebuild(State& s) {
    s.entries.clear();
    s.canvases.clear();
    s.stamps.clear();
    Canvas::CollectActiveCanvases(s.canvasScratch);
    for (Canvas* canvas : s.canvasScratch) {
        s.canvases.push_back({canvas, canvas->sortingOrder});
        canvas->CollectGraphics(s.graphicScratch);
        for (Graphic* graphic : s.graphicScratch) s.entries.push_back({graphic, canvas});
    }
    // Graphics outside any canvas count too: one may be moved into a canvas later.
    for (const Graphic* graphic : s.enabledGraphics) Record(s.stamps, graphic->transform());
    for (const GraphicIndex::Entry& entry : s.entries) {
        Record(s.stamps, entry.graphic->transform());
    }
    s.builtVersion = s.version;
}

}  // namespace

const std::vector<GraphicIndex::Entry>& GraphicIndex::DrawOrder() {
    State& s = state();
    if (!IsCurrent(s)) Rebuild(s);
    return s.entries;
}

void GraphicIndex::Add(Graphic& graphic) {
    State& s = state();
    if (std::find(s.enabledGraphics.begin(), s.enabledGraphics.end(), &graphic) ==
        s.enabledGraphics.end()) {
        s.enabledGraphics.push_back(&graphic);
    }
    MarkChanged();
}

void GraphicIndex::Remove(Graphic& graphic) {
    std::erase(state().enabledGraphics, &graphic);
    MarkChanged();
}

void GraphicIndex::MarkChanged() {
    ++state().version;
}

}  // namespace engine
