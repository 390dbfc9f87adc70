// The graphics of the active canvases in drawing order (bottom first), kept between ray casts and
// rebuilt only when something that decides the order may have changed: a graphic or canvas
// enabled, disabled or gone (activating or hiding an object enables or disables what is on it), a
// canvas's sorting order changed, or a graphic's transform (or one above it) reparented, scaled or
// moved. Rectangles and isRaycastTarget are read at each ray cast, so they need no rebuild.
// Reordering siblings in place (Transform::SetSiblingIndex) changes no stamp and is not noticed.
#pragma once

#include <vector>

namespace engine {

class Canvas;
class Graphic;

class GraphicIndex {
  public:
    struct Entry {
        Graphic* graphic = nullptr;
        Canvas* canvas = nullptr;
    };

    // What Canvas::ActiveCanvases and each canvas's Graphics list, bottom first.
    static const std::vector<Entry>& DrawOrder();

    // Used by Graphic and Canvas as they are enabled, disabled and destroyed.
    static void Add(Graphic& graphic);
    static void Remove(Graphic& graphic);
    static void MarkChanged();
};

}  // namespace engine
