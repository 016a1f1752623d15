#include "engine/core/Entity.h"

#include "engine/core/World.h"

namespace engine {

Entity::Entity(World& world, std::string name, Scene* scene)
    : ownerWorld(&world), ownerScene(scene), entityName(std::move(name)), ownTransform(*this) {}

Entity::~Entity() = default;

void Entity::Attach(std::unique_ptr<Component> component, bool updates, bool lateUpdates) {
    Component& c = *component;
    c.owner = this;
    components.push_back(std::move(component));
    ownerWorld->Register(c, updates, lateUpdates);
    // Added by a leaving hook: it never wakes and is freed with its entity.
    if (destroying) c.destroying = true;
    if (c.inBuildBatch || !isActiveInHierarchy) return;
    c.hasAwoken = true;
    c.Awake();
    if (c.isEnabled && isActiveInHierarchy) {
        c.SendEnable();
        ownerWorld->QueueStart(c);
    }
}

void Entity::SetActive(bool value) {
    if (value == isActiveSelf || destroying) return;
    isActiveSelf = value;
    RefreshActiveInHierarchy();
}

void Entity::HandleParentChanged() {
    if (Transform* parent = ownTransform.parent()) {
        // A subtree belongs to the scene of its root.
        Scene* scene = parent->entity().ownerScene;
        if (scene != ownerScene) {
            std::vector<Entity*> nodes;
            ownerWorld->CollectSubtree(*this, nodes);
            for (Entity* node : nodes) node->ownerScene = scene;
        }
    }
    RefreshActiveInHierarchy();
}

// Parent first, then children; a child's flag is refreshed after its parent's hooks ran.
void Entity::RefreshActiveInHierarchy() {
    Transform* parent = ownTransform.parent();
    bool now = isActiveSelf && (!parent || parent->entity().isActiveInHierarchy);
    if (now == isActiveInHierarchy || destroying) return;
    isActiveInHierarchy = now;
    if (now)
        Activate();
    else
        Deactivate();
    // A child's hook may move it (or a sibling) out of this list; refreshing twice is harmless.
    for (int i = 0; i < ownTransform.childCount();) {
        Transform* child = ownTransform.GetChild(i);
        child->entity().RefreshActiveInHierarchy();
        if (ownTransform.GetChild(i) == child) ++i;
    }
}

void Entity::Activate() {
    for (size_t i = 0; i < components.size() && isActiveInHierarchy; ++i) {
        Component& c = *components[i];
        if (c.inBuildBatch || c.destroying) continue;
        if (!c.hasAwoken) {
            c.hasAwoken = true;
            c.Awake();
        }
        if (c.isEnabled && isActiveInHierarchy) {
            c.SendEnable();
            ownerWorld->QueueStart(c);
        }
    }
}

// Deactivation disables the hooks and stops the entity's routines. Routines stop before OnDisable,
// so one started by an OnEnable of a reactivation from inside OnDisable keeps running.
void Entity::Deactivate() {
    for (size_t i = 0; i < components.size() && !isActiveInHierarchy; ++i) {
        Component& c = *components[i];
        if (c.inBuildBatch || c.destroying || !c.hasAwoken) continue;
        ownerWorld->routines().StopAll(&c);
        if (c.isEnabled) c.SendDisable();
    }
}

} // namespace engine
