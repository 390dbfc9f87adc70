/*
 * Keeps the graphic's place in GraphicIndex in step with its enabling, and finds its rectangle and
 * canvas by a fresh component lookup on each call.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicIndex.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    return gameObject().GetComponentInParent<Canvas>();
}

// The index holds raw pointers, so none may outlive its graphic.
Graphic::~Graphic() {
    GraphicIndex::Remove(*this);
}

void Graphic::OnEnable() {
    GraphicIndex::Add(*this);
}

void Graphic::OnDisable() {
    GraphicIndex::Remove(*this);
}

}  // namespace engine
