/*
 * Walks the current world's renderers and fits the keywords of their universal-shader materials to
 * one of two budgets. Start covers what is already loaded, then joins the level manager so that
 * each finished load repeats the walk; QualityManager calls the same static pass when a move
 * changes the material budget. One shared feature manager serves all materials, so each is
 * finished before the next is read.
 */
#include "game/presentation/ShaderLodSetup.h"

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderWarmUp.h"
#include "engine/settings/SettingsStore.h"
#include "game/core/LevelManager.h"
#include "game/presentation/ShaderFeatureManager.h"
#include "game/presentation/UniversalShaderUtility.h"

#include <unordered_set>
#include <vector>

namespace Tarvik {

bool ShaderLodSetup::HighQuality() {
    engine::World* world = engine::World::CurrentOrNull();
    // Without a world there is no store to ask, and the answer is high.
    return !world || QualityManager::HighMaterials(engine::SettingsStore::In(*world));
}

void ShaderLodSetup::ApplyToScene(bool highQuality) {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return;
    std::vector<engine::Renderer*> renderers;
    world->FindObjectsOfType(renderers, true);
    std::unordered_set<engine::Material*> done;
    auto& manager = UniversalShaderUtility::FeatureManager();
    const char* budget = highQuality ? "_LodLimitHigh" : "_LodLimitLow";
    const char* otherBudget = highQuality ? "_LodLimitLow" : "_LodLimitHigh";
    engine::ShaderWarmUp& warmUp = engine::ShaderWarmUp::Of(*world);
    for (engine::Renderer* renderer : renderers)
        for (const auto& slot : renderer->materials) {
            engine::Material* material = slot.get();
            if (!material || !UniversalShaderUtility::IsUsingMobileUniversalShader(*material)) continue;
            // Slots can share a material, so it is tracked by address; a repeat would only redo
            // the work and add its warm-up keywords again.
            if (!done.insert(material).second) continue;
            // Materials made without the shader's settings keep their hand-set keywords.
            if (!material->HasProperty("_LightMode")) {
                if (material->HasProperty(budget)) material->SetFloat("_LodLimit", material->GetFloat(budget));
                continue;
            }
            // The other quality's keywords first, on a copy: automatic quality may switch to them in
            // play, and the renderer compiles them with this load instead.
            if (material->HasProperty(otherBudget)) {
                engine::Material other = *material;
                other.SetFloat("_LodLimit", other.GetFloat(otherBudget));
                manager.UpdateMaterialInstance(other);
                manager.SetAllKeywords(&other);
                warmUp.Add(other.keywords());
            }
            if (material->HasProperty(budget)) material->SetFloat("_LodLimit", material->GetFloat(budget));
            // Has to come after the copy's turn: the manager holds the state of the last material
            // read, and the keywords written next must come from this one.
            manager.UpdateMaterialInstance(*material);
            manager.SetAllKeywords(material);
            // Last, so that the calls above cannot overwrite the override.
            if (material->HasProperty("_QueueOverride")) material->renderQueue = material->GetInt("_QueueOverride");
        }
}

void ShaderLodSetup::Start() {
    ApplyToScene(HighQuality());
    // Kept so that OnDestroy leaves the very manager joined here, without a fresh lookup, and
    // skips it if it is already gone.
    joinedLevels = LevelManager::Instance();
    if (LevelManager* levels = joinedLevels.Get())
        levels->OnLevelLoadIsDone.Join(this, &ShaderLodSetup::HandleLevelLoadIsDone);
}

void ShaderLodSetup::OnDestroy() {
    if (LevelManager* levels = joinedLevels.Get()) levels->OnLevelLoadIsDone.LeaveAll(this);
}

} // namespace Tarvik
