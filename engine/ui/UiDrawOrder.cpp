/*
 * Turns the canvas list into one flat, back-to-front list of graphics. Collect filters and sorts
 * the canvases, then Visit walks each one's entity tree and appends to the shared output. Its
 * order is what hit testing reads backwards.
 */
#include "engine/ui/UiDrawOrder.h"

#include "engine/core/ComponentsOfType.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

void UiDrawOrder::Collect(const std::vector<Canvas*>& allCanvases, std::vector<Canvas*>& canvasScratch,
                          std::vector<Graphic*>& out) {
    out.clear();
    canvasScratch.clear();
    for (Canvas* canvas : allCanvases)
        if (ComponentsOfType<Canvas>::Live(*canvas) && canvas->enabled()) canvasScratch.push_back(canvas);
    // Stable, so sorting orders 1, 0, 0 give the second canvas, the third, then the first.
    std::stable_sort(canvasScratch.begin(), canvasScratch.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvasScratch) Visit(canvas->entity(), out);
}

void UiDrawOrder::Visit(Entity& entity, std::vector<Graphic*>& out) {
    // A disabled graphic is left out here, yet its children are still walked below.
    for (const auto& component : entity.Components())
        if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->isActiveAndEnabled())
            out.push_back(graphic);
    Transform& node = entity.transform();
    for (int i = 0; i < node.childCount(); ++i) {
        Entity& child = node.GetChild(i)->entity();
        // A nested canvas is visited as a root of its own.
        if (child.activeInHierarchy() && !child.IsBeingDestroyed() && !child.GetComponent<Canvas>())
            Visit(child, out);
    }
}

} // namespace engine
