/*
 * Runs one pooled coin from its placing to the end of its pick-up. Init readies it whatever its
 * last use left behind, and OnTriggerEnter hands a collecting car to PickUp, which pays
 * CurrencyManager, plays the sound and starts the flash. From then on Update drives StepPickUp
 * through flash and fade until EndPickUp hides the coin for its next Init. The static pitch, time
 * and streak tie the coins together: one pick-up sets the sound and caption height of the next.
 */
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
#include "game/presentation/FallingBallSfxManager.h"
#include "game/scoring/CoinCollector.h"
#include "game/scoring/CurrencyManager.h"

#include <algorithm>
#include <charconv>

namespace Tarvik {

float Coin::coinSoundPitch = 1.0f;
float Coin::lastPickupTime = 0.0f;
int Coin::pickupStreak = 0;

namespace {

// Null in, null out, as with ChildOf, so SetUp can chain lookups through a model that lacks some
// nodes; later code tests each reference before using it.
engine::MeshRenderer* MeshOf(engine::Transform* node) {
    return node ? node->entity().GetComponent<engine::MeshRenderer>() : nullptr;
}

engine::Transform* ChildOf(engine::Transform* node, int index) {
    return node && index < node->childCount() ? node->GetChild(index) : nullptr;
}

// Every coin of a frame spins by the same step: it is worked out once.
const engine::Quaternion& SpinStep(const engine::Vector3& rotSpeed, float dt) {
    // The last step is kept with the inputs that made it and rebuilt when either changes. At 90
    // degrees per second and a frame of 1/60 s, the step is 1.5 degrees. Coins with differing
    // speeds still get the right step, but rebuild it as they alternate.
    static engine::Vector3 speedSeen{0.0f};
    static float dtSeen = 0.0f;
    static engine::Quaternion step{1.0f, 0.0f, 0.0f, 0.0f};
    if (dt != dtSeen || rotSpeed != speedSeen) {
        dtSeen = dt;
        speedSeen = rotSpeed;
        step = engine::QuaternionMath::Euler(rotSpeed * dt);
    }
    return step;
}

} // namespace

void Coin::Awake() {
    // Init may have run SetUp already. A second run here would end in Hide and take away a coin
    // that has just been laid out.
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
    // The caption's resting place and colour are kept because a pick-up moves the one and fades
    // the other. Init puts the place back, PickUp the colour.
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
    // Cleared so that a reused coin stops following its former train. The marker overload
    // therefore sets its own marker after calling this one.
    transformToTrack = nullptr;
    pickUpPhase = PickUpPhase::none;
    if (engine::Transform* model = fbxTrans.Get()) model->entity().SetActive(true);
    transform().SetPositionAndRotation(pos, engine::QuaternionMath::Euler(0.0f, rotY, 0.0f));
    // PickUp switched the collider off; without this a reused coin could not be collected again.
    if (engine::Collider* volume = coll.Get()) volume->SetEnabled(true);
    SetEnabled(true);
    if (engine::Transform* caption = txtTrans.Get()) caption->SetLocalPosition(txtTransStartLocalPos);
    if (engine::TextMesh* text = txtMesh.Get()) text->text.clear();
    entity().SetActive(true);
    used = true;
}

void Coin::Init(engine::Transform& transToTrack, bool _x10, int _chunkID) {
    // The heading takes one random draw per call, which counts in the seeded draw order of
    // CoinsController's layout.
    Init(transToTrack.position(), engine::Random::Range(0.0f, 360.0f), _x10, _chunkID);
    transformToTrack = &transToTrack;
}

// Leaves the marker, caption text and collider as they are; Init resets them. With used false,
// SetCoinsActive passes the coin over and cannot bring it back.
void Coin::Hide() {
    pickUpPhase = PickUpPhase::none;
    used = false;
    entity().SetActive(false);
}

void Coin::Update() {
    const float dt = world().clock().unscaledDeltaTime();
    // Copies the position alone, so the coin keeps its own heading when the marker turns.
    if (engine::Transform* marker = transformToTrack.Get()) transform().SetPosition(marker->position());
    if (engine::Transform* model = fbxTrans.Get(); model && model->entity().activeSelf())
        model->SetLocalRotation(model->localRotation() * SpinStep(rotSpeed, dt));
    // StartPickUp has already taken a step and set the flag, so the next Update skips its own and
    // the pick-up does not advance twice.
    if (pickUpPhase != PickUpPhase::none && !steppedThisFrame) StepPickUp(dt);
    steppedThisFrame = false;
}

// Only a car that is still playing its part collects: parked cars have their component switched off.
void Coin::OnTriggerEnter(engine::Collider& other) {
    const CoinCollector* car = other.entity().GetComponent<CoinCollector>();
    if (!car || !car->CollectsCoins()) return;
    // PickUp disables the collider first of all, so a second car touching the same coin finds it
    // off and is not paid.
    if (engine::Collider* volume = coll.Get(); !volume || !volume->enabled()) return;
    PickUp(car->CoinMultiplier());
}

void Coin::PickUp(int carMultiplier) {
    if (engine::Collider* volume = coll.Get()) volume->SetEnabled(false);
    const float now = world().clock().time();
    // Pick-ups 0.1 s apart play at pitch 1, 1.0025 and 1.005 with streaks 0, 1 and 2. A gap of 0.2
    // s or more starts both again.
    const bool quick = now - lastPickupTime < 0.2f;
    coinSoundPitch = quick ? coinSoundPitch + 0.0025f : 1.0f;
    pickupStreak = quick ? pickupStreak + 1 : 0;
    lastPickupTime = now;
    if (FallingBallSfxManager* sfx = FallingBallSfxManager::Instance())
        sfx->PlaySound(FallingBallSfxManager::ClipType::coin, 0.66f, coinSoundPitch);
    const int value = carMultiplier * (x10 ? 10 : 1);
    if (CurrencyManager* currency = CurrencyManager::Instance()) currency->AddCoin(value, true);
    if (engine::TextMesh* text = txtMesh.Get()) {
        // Written in place: a short caption stays inside the string's own buffer.
        char digits[16] = {'+'};
        // The caption for a ten-coin and a multiplier of 2 is "+20". to_chars writes no
        // terminator, so the text is taken up to written.ptr. Fifteen characters after the plus
        // hold any int.
        const auto written = std::to_chars(digits + 1, digits + sizeof digits, value);
        text->text.assign(digits, written.ptr);
        text->color = txtMeshStartColor;
    }
    StartPickUp();
    // From here the platform switches pass the coin over, so its caption plays on even when its
    // platform's coins are disabled.
    used = false;
}

void Coin::StartPickUp() {
    if (whiteMeshMaterial) whiteMeshMaterial->SetColor(white1);
    if (engine::MeshRenderer* mesh = ColouredMesh()) mesh->SetEnabled(false);
    if (engine::MeshRenderer* white = WhiteMesh()) white->SetEnabled(true);
    engine::Transform* caption = txtTrans.Get();
    // A height in world space. Streaks 0, 1 and 2 stop 13, 17.5 and 22 units above the start, and
    // streak 3 is back at 13.
    captionTop = caption ? caption->position().y + riseHeight + staggerHeight * static_cast<float>(pickupStreak % 3) : 0.0f;
    if (caption) {
        // Turned to read towards the camera.
        const engine::Vector3 eye = mainCameraTrans ? mainCameraTrans->position() : caption->position();
        const engine::Vector3 away = caption->position() - eye;
        // Without a camera, eye equals the caption's own position and away is zero. That gives no
        // direction to look in, so the rotation stays as it was.
        if (away != engine::Vector3{0.0f}) caption->SetRotation(engine::QuaternionMath::LookRotation(away));
    }
    // Starts below zero to hold the flash: the clamp keeps the colour at full white until the
    // value passes 0, and it is fully transparent at 1.
    whiteFade = -1.0f;
    pickUpPhase = PickUpPhase::flash;
    // The first step is taken at once; the frame's own step follows only from the next frame on.
    StepPickUp(world().clock().unscaledDeltaTime());
    steppedThisFrame = true;
}

void Coin::RaiseCaption(float dt) {
    if (engine::Transform* caption = txtTrans.Get())
        caption->SetPosition(caption->position() + engine::Vector3{0.0f, riseSpeed * dt, 0.0f});
}

// The caption rises to its top while the white flash holds for 1/6 s and fades in the next 1/6 s;
// then the caption fades out as it goes on rising.
void Coin::StepPickUp(float dt) {
    if (pickUpPhase == PickUpPhase::flash) {
        engine::Transform* caption = txtTrans.Get();
        if (caption && caption->position().y < captionTop) {
            RaiseCaption(dt);
            whiteFade += 6.0f * dt;
            if (whiteMeshMaterial)
                whiteMeshMaterial->SetColor(engine::ColorMath::Lerp(white1, white0, std::clamp(whiteFade, 0.0f, 1.0f)));
            return;
        }
        // Reached once the caption is at its top, or at once without a caption. The fade then
        // begins in this same call, with no idle frame between.
        if (engine::MeshRenderer* white = WhiteMesh()) white->SetEnabled(false);
        pickUpPhase = PickUpPhase::fade;
    }
    if (pickUpPhase != PickUpPhase::fade) return;
    engine::TextMesh* text = txtMesh.Get();
    // The fade takes a share of what is left and would only creep towards zero, so 0.1 counts as
    // gone. A coin without a text ends here directly.
    if (!text || text->color.a <= 0.1f) {
        EndPickUp();
        return;
    }
    RaiseCaption(dt);
    engine::Color target = txtMeshStartColor;
    target.a = 0.0f;
    // At 1/60 s a step removes a fifth of the alpha, so a caption starting at 1 ends after 11
    // steps. The cap at 1 keeps a long frame from overshooting the target.
    text->color = engine::ColorMath::Lerp(text->color, target, std::min(1.0f, 12.0f * dt));
}

void Coin::EndPickUp() {
    pickUpPhase = PickUpPhase::none;
    if (engine::TextMesh* text = txtMesh.Get()) text->text.clear();
    if (engine::Transform* model = fbxTrans.Get()) model->entity().SetActive(false);
    Hide();
}

} // namespace Tarvik
