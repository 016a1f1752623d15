#include "content/scoring/CoinTemplate.h"

#include "content/Palette.h"
#include "content/SceneKit.h"
#include "engine/math/QuaternionMath.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/TextMesh.h"
#include "game/scoring/Coin.h"

#include <glm/gtc/matrix_transform.hpp>

namespace content::CoinTemplate {

namespace {

using engine::Vector3;
namespace MB = engine::MeshBuilder;

// The coins stand on edge, faces along z, and spin about the vertical.
constexpr float modelHeight = 1.5f;
// Small enough that wagons passing a coin between two rails never touch it.
constexpr float pickUpRadius = 1.4f;
// The shell uses the coin's own mesh at the same spot, so at scale 1 the two surfaces would
// coincide and flicker. At 1.12 the one-coin's radius of 1.3 becomes 1.456, just outside the coin.
constexpr float flashScale = 1.12f;

// The quarter turn about x carries the y axis onto z, which stands a flat disc on edge. The
// rotation applies before the translation, so `at` is measured along the unturned axes.
engine::Matrix4 FaceOn(const Vector3& at = Vector3{0.0f}) {
    return glm::rotate(glm::translate(engine::Matrix4(1.0f), at), glm::radians(90.0f), Vector3{1.0f, 0.0f, 0.0f});
}

// A disc with a raised middle: the one-coin.
std::shared_ptr<engine::Mesh> OneCoinMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        auto coin = std::make_shared<engine::Mesh>();
        MB::Append(*coin, *MB::Cylinder(1.3f, 0.3f, 14), FaceOn());
        // The trailing 1 assigns the middle to the mesh's second part, which takes the second
        // material pushed in CoinKind. It is 0.12 thicker than the disc, so its faces don't lie in
        // the disc's.
        MB::Append(*coin, *MB::Cylinder(0.85f, 0.42f, 12), FaceOn(), 1);
        return coin;
    }();
    return mesh;
}

// A larger coin with a "10" standing out of each face: the ten-coin. Each face gets its own digits,
// the far face's mirrored, so the coin reads "10" from whichever side it is seen (the camera looks
// along +z with +x to its right, so the -z face takes the digits as they stand).
std::shared_ptr<engine::Mesh> TenCoinMesh() {
    static const std::shared_ptr<engine::Mesh> mesh = [] {
        auto coin = std::make_shared<engine::Mesh>();
        MB::Append(*coin, *MB::Cylinder(1.75f, 0.34f, 16), FaceOn());
        const float depth = 0.16f;
        const float rise = 0.17f; // the face's distance from the middle: half the disc's thickness
        for (const float side : {-1.0f, 1.0f}) {
            auto bar = [&](const Vector3& size, float x, float y) {
                MB::Append(*coin, *MB::Box({size.x, size.y, depth}, {-side * x, y, side * rise}), engine::Matrix4(1.0f), 1);
            };
            bar({0.22f, 1.5f, 0.0f}, -0.6f, 0.0f);
            bar({0.22f, 1.5f, 0.0f}, 0.1f, 0.0f);
            bar({0.22f, 1.5f, 0.0f}, 0.8f, 0.0f);
            bar({0.7f, 0.22f, 0.0f}, 0.45f, 0.64f);
            bar({0.7f, 0.22f, 0.0f}, 0.45f, -0.64f);
        }
        return coin;
    }();
    return mesh;
}

std::shared_ptr<engine::Material> Gold() {
    static const auto material = Palette::Unlit("CoinGold", {0.93f, 0.66f, 0.08f, 1.0f});
    return material;
}

std::shared_ptr<engine::Material> GoldRaised() {
    static const auto material = Palette::Unlit("CoinGoldRaised", {1.0f, 0.87f, 0.3f, 1.0f});
    return material;
}

std::shared_ptr<engine::Material> RedGold() {
    static const auto material = Palette::Unlit("CoinRedGold", {0.9f, 0.36f, 0.1f, 1.0f});
    return material;
}

std::shared_ptr<engine::Material> TenMark() {
    static const auto material = Palette::Unlit("CoinTenMark", {1.0f, 0.92f, 0.5f, 1.0f});
    return material;
}

// The flash: each coin takes its own copy of this and fades it.
std::shared_ptr<engine::Material> Flash() {
    auto material = Palette::Unlit("CoinFlash", {1.0f, 1.0f, 1.0f, 1.0f});
    material->SetInt("_SrcBlend", 5);  // source alpha
    material->SetInt("_DstBlend", 10); // one minus source alpha
    // With depth writes on, the fading shell could hide things drawn after it, though it is
    // see-through itself.
    material->SetInt("_ZWrite", 0);
    material->renderQueue = engine::RenderQueue::transparent;
    return material;
}

engine::Entity& CoinKind(engine::World& world, const char* name, engine::Transform& model,
                         std::shared_ptr<engine::Mesh> mesh, std::shared_ptr<engine::Material> face,
                         std::shared_ptr<engine::Material> raised, const std::shared_ptr<engine::Material>& flash) {
    engine::Entity& kind = SceneKit::Child(world, name, model);
    auto& renderer = SceneKit::AddMesh(kind, mesh, std::move(face));
    // Order matters: the face material comes first and the raised one second, matching the parts
    // of the mesh.
    renderer.materials.push_back(std::move(raised));
    engine::Entity& white = SceneKit::Child(world, std::string(name) + "White", kind.transform());
    white.transform().SetLocalScale(Vector3{flashScale});
    auto& whiteRenderer = SceneKit::AddMesh(white, mesh, flash);
    // Pushed a second time because the mesh has two parts and both must turn white.
    whiteRenderer.materials.push_back(flash);
    whiteRenderer.SetEnabled(false);
    return kind;
}

} // namespace

engine::Entity& Build(engine::World& world, engine::Transform* parent) {
    engine::Entity& root = world.CreateEntity("Coin", parent);
    auto& volume = root.AddComponent<engine::SphereCollider>();
    volume.isTrigger = true;
    volume.SetRadius(pickUpRadius);
    volume.SetCenter({0.0f, 0.4f, 0.0f}); // low, where the cars are

    engine::Entity& model = SceneKit::Child(world, "Model", root.transform(), {0.0f, modelHeight, 0.0f});
    model.transform().SetLocalScale(Vector3{1.25f});
    static const auto flash = Flash();
    CoinKind(world, "x1", model.transform(), OneCoinMesh(), Gold(), GoldRaised(), flash);
    CoinKind(world, "x10", model.transform(), TenCoinMesh(), RedGold(), TenMark(), flash);

    // The caption starts clear above a car's roof: on a parking place the car stops right on the coin,
    // and a caption rising out of it covered the car as it parked.
    engine::Entity& caption = SceneKit::Child(world, "Caption", root.transform(), {0.0f, modelHeight + 4.5f, 0.0f});
    auto& text = caption.AddComponent<engine::TextMesh>();
    text.fontSize = 48;
    text.characterSize = 1.0f;
    text.color = {1.0f, 0.86f, 0.15f, 1.0f};

    auto& coin = root.AddComponent<Tarvik::Coin>();
    coin.rotSpeed = {0.0f, 120.0f, 0.0f};
    return root;
}

// Has to run before a coin is instantiated by its path.
void Register(engine::World& world) {
    world.templates().Register(path, Build);
}

} // namespace content::CoinTemplate
