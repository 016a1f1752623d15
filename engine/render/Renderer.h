#pragma once

#include "engine/core/Component.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"

#include <memory>
#include <vector>

namespace engine {

// Base of the components that draw with materials. `enabled` is the draw switch.
//
// materials are the slots as shared; several renderers may point at one material. material() gives
// this renderer a copy of its own on first use, so a change through it affects only this renderer;
// the copy then sits in the slot (sharedMaterial() returns it too) until the slot is reassigned.
class Renderer : public Component {
public:
    std::vector<std::shared_ptr<Material>> materials;
    // Placement, mesh and materials stay as they are once the level is built (the renderer may
    // still be switched off or its entity deactivated), so a back end may merge it with other static ones.
    bool isStatic = false;

    // Slot 0, or null.
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> value);

    // Slot 0 as this renderer's own material; null when the slot is empty.
    std::shared_ptr<Material> material() { return MaterialInstance(0); }
    // The same for any slot.
    std::shared_ptr<Material> MaterialInstance(size_t slot);

    // The world-space box around what this renderer draws (its local box through the placement).
    Bounds bounds() const;

protected:
    // What is drawn, in the entity's own space; an empty box at the origin by default.
    virtual Bounds LocalBounds() const { return {}; }

private:
    // The copies made by MaterialInstance, per slot; a slot whose material is not its copy is shared.
    std::vector<std::weak_ptr<Material>> instances;
};

} // namespace engine
