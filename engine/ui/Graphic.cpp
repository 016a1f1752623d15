/*
 * Looks up the entity's rectangle on each call instead of keeping a pointer.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/Entity.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::rectTransform() const { return entity().GetComponent<RectTransform>(); }

} // namespace engine
