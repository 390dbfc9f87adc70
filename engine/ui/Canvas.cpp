/*
 * Keeps a list of enabled canvases and gathers the graphics each one draws. Enabling adds a canvas
 * to the list and disabling removes it; both, like destruction, mark the GraphicIndex as changed.
 * Drawing order is sorted on request from that list, and graphics are found by walking the object
 * tree afresh on each call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicIndex.h"

namespace engine {

namespace {
std::vector<Canvas*> enabledCanvases;
uint64_t nextEnableOrder = 1;

void CollectGraphicsBelow(const GameObject& object, const Canvas& owner,
                          std::vector<Graphic*>& out) {
    if (!object.activeInHierarchy()) return;
    // The walk starts at the owner's own object, hence the exception for it. Another canvas ends
    // the branch even when disabled, since its enabled flag is not tested.
    if (const Canvas* nested = object.GetComponent<Canvas>(); nested && nested != &owner) return;
    for (const auto& component : object.components()) {
        auto* graphic = dynamic_cast<Graphic*>(component.get());
        if (graphic && graphic->enabled() && !graphic->isDestroyPending()) out.push_back(graphic);
    }
    for (const Transform* child : object.transform().children()) {
        CollectGraphicsBelow(child->gameObject(), owner, out);
    }
}
}  // namespace

float Canvas::scaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    // A disabled scaler counts as none.
    return scaler && scaler->enabled() ? scaler->scaleFactor() : 1.0f;
}

Rect Canvas::ScreenRect() const {
    return {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

std::vector<Graphic*> Canvas::Graphics() const {
    std::vector<Graphic*> found;
    CollectGraphics(found);
    return found;
}

void Canvas::CollectGraphics(std::vector<Graphic*>& out) const {
    out.clear();
    CollectGraphicsBelow(gameObject(), *this, out);
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
    std::vector<Canvas*> sorted;
    CollectActiveCanvases(sorted);
    return sorted;
}

void Canvas::CollectActiveCanvases(std::vector<Canvas*>& out) {
    out.assign(enabledCanvases.begin(), enabledCanvases.end());
    // Each enabling takes a new order, so no two compare equal and a plain sort is stable.
    std::sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
        // Orders 0, 5, 0, in order of enabling, draw as first, third, second.
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enableOrder < b->enableOrder;
    });
}

Canvas::~Canvas() {
    // A disabled canvas still bounds the graphics of the canvas above it until it goes.
    GraphicIndex::MarkChanged();
}

void Canvas::OnEnable() {
    // A canvas enabled again takes a new number, so it moves on top of others with an equal
    // sortingOrder.
    enableOrder = nextEnableOrder++;
    enabledCanvases.push_back(this);
    GraphicIndex::MarkChanged();
}

void Canvas::OnDisable() {
    std::erase(enabledCanvases, this);
    GraphicIndex::MarkChanged();
}

}  // namespace engine
