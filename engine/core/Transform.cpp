/*
 * Keeps a tree of nodes with local position, rotation and scale, and derives the world values from
 * it. Local setters store the value and mark the subtree dirty; the world matrix is rebuilt on the
 * next read, up through any dirty ancestors. World setters convert into the parent's space and
 * then use the local ones. Points go through the cached matrices, while rotation() and
 * lossyScale() walk the parent chain at each call. SetParent relinks both sides and then informs
 * the owning entity.
 */
#include "engine/core/Transform.h"

#include "engine/core/Entity.h"
#include "engine/math/QuaternionMath.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

namespace {
uint64_t NextStamp() {
    static uint64_t counter = 1;
    return ++counter;
}
} // namespace

Transform::~Transform() {
    // Children are owned by their entities; the entity tree tears them down first.
    DetachFromParent();
    // Clears the back pointers, so a child that outlives this node does not reach into its freed
    // list.
    for (Transform* child : children) child->parentTransform = nullptr;
}

// A clean node has clean ancestors, so a dirty node's subtree is already dirty.
void Transform::MarkDirty() {
    // Renewed even when the node is already dirty, so two changes without a read between them give
    // two stamps. Descendants that are already dirty keep theirs.
    stamp = NextStamp();
    if (worldDirty) {
        for (Transform* child : children)
            if (!child->worldDirty) child->MarkDirty();
        return;
    }
    worldDirty = true;
    // The dirty branch above can leave this out: an inverse is kept only after the matrix was made
    // clean.
    inverseKept = false;
    for (Transform* child : children) child->MarkDirty();
}

void Transform::SetLocalPosition(const glm::vec3& value) {
    localPos = value;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& value) {
    // Unit length keeps scale out of the rotation and stops rounding errors from piling up over
    // repeated Rotate calls.
    localRot = glm::normalize(value);
    MarkDirty();
}

void Transform::SetLocalScale(const glm::vec3& value) {
    localScl = value;
    MarkDirty();
}

void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(QuaternionMath::Euler(degrees)); }

const glm::mat4& Transform::localToWorldMatrix() const {
    if (worldDirty) {
        // T * R * S written out: rotation columns scaled, translation in the last column.
        glm::mat4 local = glm::mat4_cast(localRot);
        local[0] *= localScl.x;
        local[1] *= localScl.y;
        local[2] *= localScl.z;
        local[3] = glm::vec4(localPos, 1.0f);
        // The recursion cleans the parent first, which upholds the rule MarkDirty relies on: no
        // clean node below a dirty one.
        world = parentTransform ? parentTransform->localToWorldMatrix() * local : local;
        worldDirty = false;
    }
    return world;
}

// Children placed in world terms ask their parent for this again and again while it stays put.
const glm::mat4& Transform::worldToLocalMatrix() const {
    const glm::mat4& toWorld = localToWorldMatrix();
    if (!inverseKept) {
        inverseWorld = glm::inverse(toWorld);
        inverseKept = true;
    }
    return inverseWorld;
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
    glm::quat result = localRot;
    // The parent's rotation stands on the left, so it is applied after the child's. Scale plays no
    // part.
    for (Transform* p = parentTransform; p; p = p->parentTransform) result = p->localRot * result;
    return result;
}

glm::vec3 Transform::eulerAngles() const { return QuaternionMath::EulerAngles(rotation()); }

// A plain product per axis that ignores rotation. Under a parent scaled (2,1,1), an unscaled child
// turned 90 degrees about z still reports (2,1,1), though its own x axis has world length 1.
glm::vec3 Transform::lossyScale() const {
    glm::vec3 result = localScl;
    for (Transform* p = parentTransform; p; p = p->parentTransform) result *= p->localScl;
    return result;
}

void Transform::SetPosition(const glm::vec3& value) {
    SetLocalPosition(parentTransform ? parentTransform->InverseTransformPoint(value) : value);
}

void Transform::SetRotation(const glm::quat& value) {
    // Solves parent * local = value for local: if the parent is turned 90 degrees about y and the
    // same world rotation is wanted, local becomes the identity.
    SetLocalRotation(parentTransform ? glm::inverse(parentTransform->rotation()) * value : value);
}

void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(QuaternionMath::Euler(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& pos, const glm::quat& rot) {
    SetPosition(pos);
    SetRotation(rot);
}

glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(point, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }

void Transform::Translate(const glm::vec3& offset, Space relativeTo) {
    // TransformDirection only rotates, so an offset of (1,0,0) in self space moves one world unit
    // whatever the scale.
    SetPosition(position() + (relativeTo == Space::self ? TransformDirection(offset) : offset));
}

void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    glm::quat delta = QuaternionMath::Euler(eulerDegrees);
    if (relativeTo == Space::self)
        SetLocalRotation(localRot * delta);
    else
        SetRotation(delta * rotation());
}

void Transform::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    glm::quat delta = QuaternionMath::AxisRotation(glm::normalize(axis), glm::radians(degrees));
    // Turns the offset from the pivot, then adds the pivot back: pivot (1,0,0), position (3,0,0)
    // and 180 degrees about y give offset (-2,0,0) and position (-1,0,0).
    SetPosition(point + delta * (position() - point));
    SetRotation(delta * rotation());
}

void Transform::DetachFromParent() {
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    parentTransform = nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform) return;
    if (newParent && (newParent == this || newParent->IsChildOf(*this))) return; // would make a cycle
    // Read before the detach, because all three follow the old parent chain.
    glm::vec3 pos = position();
    glm::quat rot = rotation();
    glm::vec3 scale = lossyScale();
    DetachFromParent();
    parentTransform = newParent;
    if (newParent) newParent->children.push_back(this);
    if (worldPositionStays) {
        glm::vec3 parentScale = newParent ? newParent->lossyScale() : glm::vec3(1.0f);
        // Divides per axis: a world scale of 3 under a parent of scale 2 becomes 1.5 locally.
        localScl = scale / parentScale;
        localRot = newParent ? glm::inverse(newParent->rotation()) * rot : rot;
        localPos = newParent ? newParent->InverseTransformPoint(pos) : pos;
    }
    MarkDirty();
    // Comes last because it can run activation hooks, which should find the links and local values
    // finished.
    owner->HandleParentChanged();
}

Transform* Transform::GetChild(int index) const {
    // Entity's refresh loop relies on the null past the end when a hook has removed children.
    if (index < 0 || index >= childCount()) return nullptr;
    return children[static_cast<size_t>(index)];
}

// Follows child names split at slashes: "Arm/Hand" looks for Arm here, then Hand below it. The
// first child with a matching name is taken without going back, so a second Arm is not tried. An
// empty path gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : node->children)
            if (child->owner->name() == part) {
                next = child;
                break;
            }
        if (!next) return nullptr;
        node = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return node == this ? nullptr : const_cast<Transform*>(node);
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    auto& siblings = parentTransform->children;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parentTransform) return;
    auto& siblings = parentTransform->children;
    siblings.erase(std::find(siblings.begin(), siblings.end(), this));
    // The node is already out of the list, so the index counts among the others: in A, B, C,
    // moving A to 1 gives B, A, C, and 9 is clamped to 2, the end.
    index = std::clamp(index, 0, static_cast<int>(siblings.size()));
    siblings.insert(siblings.begin() + index, this);
}

// A node counts as a child of itself.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* node = this; node; node = node->parentTransform)
        if (node == &ancestor) return true;
    return false;
}

Transform& Transform::root() {
    Transform* node = this;
    while (node->parentTransform) node = node->parentTransform;
    return *node;
}

} // namespace engine
