#include "engine/ui/UiDrawOrder.h"

#include "engine/core/ComponentsOfType.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

#include <algorithm>

namespace engine {

void UiDrawOrder::Collect(const World& world, std::vector<Canvas*>& canvasScratch,
                          std::vector<Graphic*>& out) {
    out.clear();
    canvasScratch.clear();
    world.FindObjectsOfType<Canvas>(canvasScratch);
    std::erase_if(canvasScratch, [](const Canvas* canvas) { return !canvas->enabled(); });
    SortAndVisit(canvasScratch, out);
}

void UiDrawOrder::Collect(const std::vector<Canvas*>& allCanvases, std::vector<Canvas*>& canvasScratch,
                          std::vector<Graphic*>& out) {
    out.clear();
    canvasScratch.clear();
    for (Canvas* canvas : allCanvases)
        if (ComponentsOfType<Canvas>::Live(*canvas) && canvas->enabled()) canvasScratch.push_back(canvas);
    SortAndVisit(canvasScratch, out);
}

void UiDrawOrder::SortAndVisit(std::vector<Canvas*>& canvases, std::vector<Graphic*>& out) {
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) Visit(canvas->entity(), out);
}

void UiDrawOrder::Visit(Entity& entity, std::vector<Graphic*>& out) {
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
