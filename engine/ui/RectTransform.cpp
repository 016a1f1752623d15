/*
 * Lays out a UI element on demand: sizes are recomputed through the parents at each call, while
 * the position is kept twice, in the Transform and as an offset from the anchors. Sync reconciles
 * the two before the offset is read or the anchors change, and WriteLocalPosition pushes the
 * offset into the Transform. The screen queries build on CanvasMatrix, which syncs the elements on
 * its way up to the canvas, and let the canvas convert between its units and pixels.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Entity.h"
#include "engine/ui/Canvas.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <limits>

namespace engine {

namespace {

Matrix4 LocalMatrix(const Transform& node) {
    return glm::translate(Matrix4(1.0f), node.localPosition()) * glm::mat4_cast(node.localRotation()) *
           glm::scale(Matrix4(1.0f), node.localScale());
}

} // namespace

Vector2 RectTransform::anchoredPosition() const {
    Sync();
    return anchored;
}

void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    // Takes in a direct move of the Transform while the old anchors still hold; after the change
    // it would be measured from the wrong reference.
    Sync();
    minAnchor = min;
    maxAnchor = max;
    WriteLocalPosition();
}

void RectTransform::SetPivot(const Vector2& value) {
    Sync();
    pivotPoint = value;
    WriteLocalPosition();
}

void RectTransform::SetAnchoredPosition(const Vector2& value) {
    anchored = value;
    WriteLocalPosition();
}

Rect RectTransform::rect() const {
    if (const Canvas* own = entity().GetComponent<Canvas>()) return own->rect();
    // A parent 800 wide, anchors 0 and 1 and a delta of -40 give 760; with pivot 0.5 the rectangle
    // then starts at x = -380.
    Vector2 size = ParentRect().size() * (maxAnchor - minAnchor) + delta;
    return {-pivotPoint.x * size.x, -pivotPoint.y * size.y, size.x, size.y};
}

Rect RectTransform::ParentRect() const {
    Transform* parent = transform().parent();
    if (!parent) return {};
    if (const auto* above = parent->entity().GetComponent<RectTransform>()) return above->rect();
    if (const auto* root = parent->entity().GetComponent<Canvas>()) return root->rect();
    return {};
}

Vector2 RectTransform::AnchorReference() const {
    Rect parent = ParentRect();
    return parent.min() + parent.size() * glm::mix(minAnchor, maxAnchor, pivotPoint);
}

void RectTransform::Sync() const {
    if (entity().GetComponent<Canvas>()) return;
    Vector3 local = transform().localPosition();
    Vector2 reference = AnchorReference();
    // Tested before the reference, so when both have changed the Transform's position wins and is
    // measured from the new reference.
    if (local != syncedLocal) {
        // Moved through the Transform: that position is now the truth.
        anchored = Vector2(local) - reference;
        syncedLocal = local;
        syncedReference = reference;
    } else if (reference != syncedReference) {
        WriteLocalPosition();
    }
}

void RectTransform::WriteLocalPosition() const {
    if (entity().GetComponent<Canvas>()) return;
    Vector2 reference = AnchorReference();
    Vector3 local(reference + anchored, transform().localPosition().z);
    transform().SetLocalPosition(local);
    // Remembered so that the next Sync does not take this write for an outside move.
    syncedLocal = local;
    syncedReference = reference;
}

Canvas* RectTransform::canvas() const { return entity().GetComponentInParent<Canvas>(); }

Matrix4 RectTransform::CanvasMatrix(const Canvas*& canvasFound) const {
    Matrix4 matrix(1.0f);
    canvasFound = nullptr;
    // Stops before the canvas's own transform, so the result is in canvas units. A child can sync
    // before its parent because its reference depends on the parent's rectangle, not on the
    // parent's position.
    for (const Transform* node = &transform(); node; node = node->parent()) {
        Entity& owner = node->entity();
        if ((canvasFound = owner.GetComponent<Canvas>())) break;
        if (const auto* layout = owner.GetComponent<RectTransform>()) layout->Sync();
        matrix = LocalMatrix(*node) * matrix;
    }
    return matrix;
}

void RectTransform::GetWorldCorners(std::array<Vector3, 4>& corners) const {
    const Canvas* root = nullptr;
    Matrix4 toCanvas = CanvasMatrix(root);
    Rect box = rect();
    const Vector2 local[4] = {box.min(), {box.x, box.y + box.height}, box.max(), {box.x + box.width, box.y}};
    for (int i = 0; i < 4; ++i) {
        Vector3 point(toCanvas * glm::vec4(local[i], 0.0f, 1.0f));
        Vector2 screen = root ? root->CanvasToScreen(Vector2(point)) : Vector2(point);
        corners[static_cast<size_t>(i)] = Vector3(screen, point.z);
    }
}

Rect RectTransform::ScreenRect() const {
    std::array<Vector3, 4> corners;
    GetWorldCorners(corners);
    Vector2 low(std::numeric_limits<float>::max()), high(std::numeric_limits<float>::lowest());
    for (const Vector3& corner : corners) {
        low = glm::min(low, Vector2(corner));
        high = glm::max(high, Vector2(corner));
    }
    return Rect::MinMax(low, high);
}

bool RectTransform::Contains(const Vector2& screenPoint) const {
    const Canvas* root = nullptr;
    Matrix4 toCanvas = CanvasMatrix(root);
    // The point is brought into the element's own space, so a rotated element is tested against
    // its true shape and not its screen box.
    Vector2 canvasPoint = root ? root->ScreenToCanvas(screenPoint) : screenPoint;
    // A zero scale has no inverse; the NaNs it gives fail every comparison, so nothing is hit.
    Vector2 local(glm::inverse(toCanvas) * glm::vec4(canvasPoint, 0.0f, 1.0f));
    return rect().Contains(local);
}

} // namespace engine
