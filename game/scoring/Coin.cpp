#include "game/scoring/Coin.h"

#include "engine/core/Entity.h"
#include "engine/core/World.h"
#include "engine/math/QuaternionMath.h"
#include "engine/physics/Collider.h"
#include "engine/random/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/ColorMath.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TextMesh.h"
#include "game/cars/Car.h"
#include "game/presentation/FallingBallSfxManager.h"
#include "game/scoring/CurrencyManager.h"

#include <algorithm>
#include <charconv>

namespace Tarvik {

float Coin::coinSoundPitch = 1.0f;
float Coin::lastPickupTime = 0.0f;

namespace {

engine::MeshRenderer* MeshOf(engine::Transform* node) {
    return node ? node->entity().GetComponent<engine::MeshRenderer>() : nullptr;
}

engine::Transform* ChildOf(engine::Transform* node, int index) {
    return node && index < node->childCount() ? node->GetChild(index) : nullptr;
}

} // namespace

void Coin::Awake() {
    if (!awaked) SetUp();
}

void Coin::SetUp() {
    awaked = true;
    trans = &transform();
    coll = entity().GetComponent<engine::Collider>();
    fbxTrans = ChildOf(&transform(), 0);
    txtTrans = ChildOf(&transform(), 1);
    txtMesh = txtTrans ? txtTrans->entity().GetComponent<engine::TextMesh>() : nullptr;
    engine::Transform* x1 = ChildOf(fbxTrans.Get(), 0);
    engine::Transform* x10Node = ChildOf(fbxTrans.Get(), 1);
    x1FbxMesh = MeshOf(x1);
    x10FbxMesh = MeshOf(x10Node);
    x1WhiteFbxMesh = MeshOf(ChildOf(x1, 0));
    x10WhiteFbxMesh = MeshOf(ChildOf(x10Node, 0));
    // One white material per coin, shared by its two white copies: the flash fades it.
    if (engine::MeshRenderer* white = x1WhiteFbxMesh.Get()) {
        whiteMeshMaterial = white->material();
        if (engine::MeshRenderer* white10 = x10WhiteFbxMesh.Get()) white10->SetSharedMaterial(whiteMeshMaterial);
    }
    white1 = {1.0f, 1.0f, 1.0f, 1.0f};
    white0 = {1.0f, 1.0f, 1.0f, 0.0f};
    if (engine::Transform* caption = txtTrans.Get()) txtTransStartLocalPos = caption->localPosition();
    if (engine::TextMesh* text = txtMesh.Get()) txtMeshStartColor = text->color;
    if (engine::Camera* camera = engine::Camera::main()) mainCameraTrans = &camera->transform();
    Hide();
}

void Coin::Init(const engine::Vector3& pos, float rotY, bool _x10, int _chunkID) {
    if (!awaked) SetUp();
    chunkID = _chunkID;
    x10 = _x10;
    if (engine::MeshRenderer* mesh = x1FbxMesh.Get()) mesh->SetEnabled(!x10);
    if (engine::MeshRenderer* mesh = x10FbxMesh.Get()) mesh->SetEnabled(x10);
    if (engine::MeshRenderer* mesh = x1WhiteFbxMesh.Get()) mesh->SetEnabled(false);
    if (engine::MeshRenderer* mesh = x10WhiteFbxMesh.Get()) mesh->SetEnabled(false);
    transformToTrack = nullptr;
    if (engine::Transform* model = fbxTrans.Get()) model->entity().SetActive(true);
    transform().SetPositionAndRotation(pos, engine::QuaternionMath::Euler(0.0f, rotY, 0.0f));
    if (engine::Collider* volume = coll.Get()) volume->SetEnabled(true);
    SetEnabled(true);
    if (engine::Transform* caption = txtTrans.Get()) caption->SetLocalPosition(txtTransStartLocalPos);
    if (engine::TextMesh* text = txtMesh.Get()) text->text.clear();
    entity().SetActive(true);
    used = true;
}

void Coin::Init(engine::Transform& transToTrack, bool _x10, int _chunkID) {
    Init(transToTrack.position(), engine::Random::Range(0.0f, 360.0f), _x10, _chunkID);
    transformToTrack = &transToTrack;
}

void Coin::Hide() {
    used = false;
    entity().SetActive(false);
}

void Coin::Update() {
    if (engine::Transform* marker = transformToTrack.Get()) transform().SetPosition(marker->position());
    if (engine::Transform* model = fbxTrans.Get())
        model->Rotate(rotSpeed * world().clock().unscaledDeltaTime());
}

// Only a car that is still playing its part collects: parked cars have their component switched off.
void Coin::OnTriggerEnter(engine::Collider& other) {
    const Car* car = other.entity().GetComponent<Car>();
    if (!car || !car->enabled()) return;
    if (engine::Collider* volume = coll.Get(); !volume || !volume->enabled()) return;
    PickUp(car->CoinMultiplier());
}

void Coin::PickUp(int carMultiplier) {
    if (engine::Collider* volume = coll.Get()) volume->SetEnabled(false);
    const float now = world().clock().time();
    coinSoundPitch = now - lastPickupTime < 0.2f ? coinSoundPitch + 0.0025f : 1.0f;
    lastPickupTime = now;
    if (FallingBallSfxManager* sfx = FallingBallSfxManager::Instance())
        sfx->PlaySound(FallingBallSfxManager::ClipType::coin, 0.66f, coinSoundPitch);
    const int value = carMultiplier * (x10 ? 10 : 1);
    if (CurrencyManager* currency = CurrencyManager::Instance()) currency->AddCoin(value, true);
    if (engine::TextMesh* text = txtMesh.Get()) {
        // Written in place: a short caption stays inside the string's own buffer.
        char digits[16] = {'+'};
        const auto written = std::to_chars(digits + 1, digits + sizeof digits, value);
        text->text.assign(digits, written.ptr);
        text->color = txtMeshStartColor;
    }
    StartRoutine(PickUpCor());
    used = false;
}

engine::Routine Coin::PickUpCor() {
    engine::Ref<engine::Transform> caption = txtTrans;
    engine::Ref<engine::TextMesh> text = txtMesh;
    if (whiteMeshMaterial) whiteMeshMaterial->SetColor(white1);
    if (engine::MeshRenderer* mesh = ColouredMesh()) mesh->SetEnabled(false);
    if (engine::MeshRenderer* white = WhiteMesh()) white->SetEnabled(true);
    const float top = caption ? caption->position().y + riseHeight : 0.0f;
    if (caption) {
        const engine::Vector3 eye = mainCameraTrans ? mainCameraTrans->position() : caption->position();
        const engine::Vector3 away = caption->position() - eye;
        if (away != engine::Vector3{0.0f}) caption->SetRotation(engine::QuaternionMath::LookRotation(away));
    }
    float fade = -1.0f;
    while (caption && caption->position().y < top) {
        const float dt = world().clock().unscaledDeltaTime();
        caption->SetPosition(caption->position() + engine::Vector3{0.0f, riseSpeed * dt, 0.0f});
        fade += 6.0f * dt;
        if (whiteMeshMaterial)
            whiteMeshMaterial->SetColor(engine::ColorMath::Lerp(white1, white0, std::clamp(fade, 0.0f, 1.0f)));
        co_await engine::NextFrame();
    }
    if (engine::MeshRenderer* white = WhiteMesh()) white->SetEnabled(false);
    if (text) {
        engine::Color target = txtMeshStartColor;
        target.a = 0.0f;
        while (text->color.a > 0.1f) {
            const float dt = world().clock().unscaledDeltaTime();
            if (caption) caption->SetPosition(caption->position() + engine::Vector3{0.0f, riseSpeed * dt, 0.0f});
            text->color = engine::ColorMath::Lerp(text->color, target, std::min(1.0f, 12.0f * dt));
            co_await engine::NextFrame();
        }
        text->text.clear();
    }
    if (engine::Transform* model = fbxTrans.Get()) model->entity().SetActive(false);
    Hide();
}

} // namespace Tarvik
