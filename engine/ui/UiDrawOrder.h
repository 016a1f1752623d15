#pragma once

#include <vector>

namespace engine {

class Canvas;
class Entity;
class Graphic;

// The order UI graphics are drawn in, back to front: canvases by sortingOrder (creation order among
// equals), and inside a canvas depth first, a parent before its children and earlier siblings before
// later ones. So later siblings and deeper children lie on top. Only enabled graphics on active
// entities under an enabled canvas take part.
class UiDrawOrder {
public:
    // Fills out (cleared first) from a list of the world's canvases kept by the caller (see
    // ComponentsOfType): every canvas, in the order FindObjectsOfType finds them, inactive ones too.
    // Both vectors keep their storage, so a steady UI allocates nothing.
    static void Collect(const std::vector<Canvas*>& allCanvases, std::vector<Canvas*>& canvasScratch,
                        std::vector<Graphic*>& out);

private:
    static void Visit(Entity& entity, std::vector<Graphic*>& out);
};

} // namespace engine
