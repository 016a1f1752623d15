/*
 * Holds one node's state and the typed lookups over its components and its subtree. AddComponent
 * builds a component, works out which per-frame hooks it overrides and passes it to Attach, which
 * stores it and may wake it. The lookups match by dynamic_cast, so asking for a base class finds
 * derived components, and they leave out components being destroyed. Parent changes and SetActive
 * both end in RefreshActiveInHierarchy, which updates the cached flag and calls Activate or
 * Deactivate.
 */
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Scene;
class World;

// A named node of the scene: an active flag, a transform and components.
// Created through World::CreateEntity, destroyed through World::Destroy.
class Entity : public Object {
public:
    Entity(World& world, std::string name, Scene* scene);
    ~Entity() override;

    const std::string& name() const { return entityName; }
    void SetName(std::string value) { entityName = std::move(value); }
    Transform& transform() { return ownTransform; }
    const Transform& transform() const { return ownTransform; }
    World& world() const { return *ownerWorld; }
    Scene* scene() const { return ownerScene; }

    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const { return isActiveInHierarchy; }
    void SetActive(bool value);

    // The template this entity was built from; copies of it are built the same way.
    const std::string& templatePath() const { return builtFrom; }
    void SetTemplatePath(std::string path) { builtFrom = std::move(path); }

    // On an active entity with no build batch holding the hooks back, Awake and OnEnable may run
    // before this returns, so values set through the returned reference come too late for them. T
    // must keep Update and LateUpdate accessible and not overloaded, since their addresses are
    // taken here. If B overrides Update and T derives from B, &T::Update is a void (B::*)(), so T
    // counts as updating.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        // Taken before the move: ownership passes to Attach, but the object stays where it is.
        T& result = *component;
        // An override of a hook changes the member pointer's class: only
        // components that really update are put on the per-frame lists.
        bool updates = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
        bool lateUpdates = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
        Attach(std::move(component), updates, lateUpdates);
        return result;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroying) return typed;
        return nullptr;
    }

    // Appends to out without clearing it, which lets GetComponentsInChildren gather a whole
    // subtree in one list.
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& component : components)
            if (auto* typed = dynamic_cast<T*>(component.get()); typed && !component->destroying)
                out.push_back(typed);
    }

    // Depth first, this entity first; inactive entities are skipped unless asked for.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        if (!includeInactive && !isActiveInHierarchy) return nullptr;
        if (T* own = GetComponent<T>()) return own;
        for (int i = 0; i < ownTransform.childCount(); ++i)
            if (T* found = ownTransform.GetChild(i)->entity().GetComponentInChildren<T>(includeInactive))
                return found;
        return nullptr;
    }

    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) {
        // An inactive entity makes its whole subtree inactive, so the walk can stop here.
        if (!includeInactive && !isActiveInHierarchy) return;
        GetComponents<T>(out);
        for (int i = 0; i < ownTransform.childCount(); ++i)
            ownTransform.GetChild(i)->entity().GetComponentsInChildren<T>(out, includeInactive);
    }

    template <class T>
    T* GetComponentInParent() {
        // Starts at this entity itself and ignores the active flags.
        for (Transform* node = &ownTransform; node; node = node->parent())
            if (T* found = node->entity().GetComponent<T>()) return found;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    bool IsBeingDestroyed() const { return destroying; }

private:
    friend class Transform;
    friend class World;

    void Attach(std::unique_ptr<Component> component, bool updates, bool lateUpdates);
    void HandleParentChanged();
    void RefreshActiveInHierarchy();
    void Activate();
    void Deactivate();

    World* ownerWorld;
    Scene* ownerScene;
    std::string entityName;
    std::string builtFrom;
    Transform ownTransform;
    std::vector<std::unique_ptr<Component>> components;
    bool isActiveSelf = true;
    // Cached result of isActiveSelf and the parent's own isActiveInHierarchy: under an inactive
    // parent it is false even while isActiveSelf is true.
    bool isActiveInHierarchy = true;
    bool destroying = false;
};

} // namespace engine
