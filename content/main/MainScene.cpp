#include "content/main/MainScene.h"

#include "content/Palette.h"
#include "content/SceneKit.h"
#include "content/cars/CarTemplate.h"
#include "content/effects/Effects.h"
#include "content/audio/GameClips.h"
#include "content/ui/BoardKit.h"
#include "content/main/BoardsBuilder.h"
#include "content/main/ChannelButtons.h"
#include "content/main/SoundSwitches.h"
#include "content/level/ParkingLayout.h"
#include "content/level/PlatformDimensions.h"
#include "content/ui/UiKit.h"
#include "content/scoring/CoinTemplate.h"
#include "content/scoring/RivalLabels.h"
#include "content/scoring/ScoringUi.h"
#include "content/meta/ShopBoard.h"
#include "engine/math/QuaternionMath.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderQueue.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/cars/CarsCannon.h"
#include "game/cars/Skidmarks.h"
#include "game/cue/LaunchCue.h"
#include "game/ui/BoardManager.h"
#include "game/host/ApplicationPauseHelper.h"
#include "game/host/EventManager.h"
#include "game/host/HostMessageReceiver.h"
#include "game/host/LocalNotificationBinding.h"
#include "game/host/SDK.h"
#include "game/scoring/CurrencyManager.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/level/ScenePrefab.h"
#include "content/looks/Themes.h"
#include "content/looks/UiLook.h"
#include "engine/render/SpriteRenderer.h"
#include "game/camera/FallingBallCamera.h"
#include "game/presentation/FallingBallColorManager.h"
#include "game/presentation/GradientMaskController.h"
#include "game/presentation/QualityManager.h"
#include "game/presentation/ShaderLodSetup.h"
#include "game/presentation/FallingBallSfxManager.h"
#include "game/presentation/MusicPlayer.h"
#include "game/scoring/CoinsController.h"
#include "game/presentation/ExplosionManager.h"
#include "game/ui/BoardAnim.h"
#include "game/ui/GuiRectAnim.h"

namespace content::MainScene {

namespace {

// Camera poses per state, in the followed platform's frame (its centre; the road comes in along +z).
void SetCameraPoses(Tarvik::FallingBallCamera& follow) {
    using State = Tarvik::FallingBallCamera::State;
    auto pose = [&follow](State state, engine::Vector3 position, engine::Vector3 euler, float rate) {
        follow.deltaPos[static_cast<size_t>(state)] = position;
        follow.deltaRot[static_cast<size_t>(state)] = euler;
        follow.stateSpeed[static_cast<size_t>(state)] = rate;
    };
    // Play: behind and above the entry, the road, all three rails and the lot in view.
    pose(State::mainMenu, {0.0f, 78.0f, -100.0f}, {37.0f, 0.0f, 0.0f}, 2.0f);
    pose(State::gamePlay, {0.0f, 70.0f, -92.0f}, {38.0f, 0.0f, 0.0f}, 2.5f);
    pose(State::gameOver, {0.0f, 52.0f, -70.0f}, {40.0f, 0.0f, 0.0f}, 1.5f);
    pose(State::gameWin, {0.0f, 0.0f, 0.0f}, {90.0f, 0.0f, 0.0f}, 0.8f);
    pose(State::transitToNextChunk, {0.0f, 70.0f, -92.0f}, {38.0f, 0.0f, 0.0f}, 0.6f);
    // The poses frame the platform for 9:16; other shapes keep its whole rim in view, as large.
    follow.platformRadius = PlatformDimensions::groundRadius.back();
    follow.referenceAspect = 9.0f / 16.0f;
    // Wide screens too show the front of the queue (its first car, roof to tail) and the barrier's
    // light, clear of the banner below and the level's progress bar above.
    namespace Dim = PlatformDimensions;
    follow.keepInView = {{0.0f, 2.0f, -Dim::centreZ},
                         {0.0f, 0.0f, -Dim::centreZ - 2.5f},
                         {Dim::roadWidth * 0.5f + 1.2f, 4.6f + 1.5f, Dim::barrierPostZ}};
    follow.bottomReserve = 0.08f;
    follow.topReserve = 0.14f;
}

std::shared_ptr<engine::Material> GradientMaterial(const std::string& name) {
    auto material = std::make_shared<engine::Material>(name, "CustomMobile/Gradient");
    material->SetColor("_ColorTop", engine::Color(1.0f));
    material->SetColor("_ColorBot", engine::Color(1.0f));
    return material;
}

// Before the camera: the camera asks for the theme's colours when a level has loaded, by which time
// the theme must already be the new level's.
Tarvik::FallingBallColorManager& BuildColorManager(engine::World& world) {
    auto& colors = world.CreateEntity("FallingBallColorManager").AddComponent<Tarvik::FallingBallColorManager>();
    colors.colors = Themes::Make();
    colors.bgGradientMaterial = GradientMaterial("BackgroundGradient");
    return colors;
}

void BuildDimmer(engine::World& world, Tarvik::FallingBallColorManager& colors) {
    engine::Entity& dimmer = world.CreateEntity("GradientMask");
    auto& sprite = dimmer.AddComponent<engine::SpriteRenderer>();
    sprite.SetSharedMaterial(GradientMaterial("Dimmer"));
    sprite.SetEnabled(false);
    dimmer.AddComponent<Tarvik::GradientMaskController>().colorManager = &colors;
}

engine::Transform& BuildCamera(engine::World& world, Tarvik::FallingBallColorManager& colors) {
    engine::Entity& camera = world.CreateEntity("Main Camera");
    // The sky: the renderer draws the camera's gradient material behind everything.
    camera.AddComponent<engine::MeshRenderer>().SetSharedMaterial(colors.bgGradientMaterial);
    // Behind and above the first platform's spawn point, looking at its lot, until the
    // first level has loaded and the follow camera takes over.
    const engine::Vector3 spawn = Tarvik::ScenePrefab::FirstLinkPosition();
    const engine::Vector3 centre = spawn + engine::QuaternionMath::Euler(0.0f, Tarvik::ScenePrefab::firstLinkYaw, 0.0f) *
                                               engine::Vector3{0.0f, 0.0f, PlatformDimensions::centreZ};
    const engine::Vector3 eye = spawn + (spawn - centre) * 0.55f + engine::Vector3{0.0f, 62.0f, 0.0f};
    camera.transform().SetPositionAndRotation(eye, engine::QuaternionMath::LookRotation(centre - eye));
    auto& view = camera.AddComponent<engine::Camera>();
    view.isMain = true;
    // A near plane well off the eye keeps depth precision for the coplanar layers of the ground.
    view.nearClipPlane = 1.0f;
    view.farClipPlane = 1200.0f;
    view.backgroundColor = {0.55f, 0.78f, 0.95f, 1.0f};
    auto& follow = camera.AddComponent<Tarvik::FallingBallCamera>();
    SetCameraPoses(follow);

    // The first load starts before the camera listens; its fog is set here.
    engine::RenderSettings& settings = engine::RenderSettings::Of(world);
    settings.fog = true;
    settings.fogColor = view.backgroundColor;
    settings.fogStartDistance = follow.fogStart;
    settings.fogEndDistance = follow.fogEnd;
    return camera.transform();
}

void BuildSkidmarks(engine::World& world) {
    engine::Entity& marks = world.CreateEntity("Skidmarks");
    auto material = std::make_shared<engine::Material>("Skidmarks");
    material->EnableKeyword("LIGHTING_UNLIT");
    material->EnableKeyword("USE_VC");
    material->SetInt("_SrcBlend", 5);  // source alpha
    material->SetInt("_DstBlend", 10); // one minus source alpha
    material->SetInt("_ZWrite", 0);
    material->renderQueue = engine::RenderQueue::transparent;
    marks.AddComponent<engine::MeshRenderer>().materials.push_back(material);
    // Room for the drifts of the last eight cars or so (four wheels, fifteen points each): older
    // strips give way, and the mesh rebuilt while cars drift stays small.
    marks.AddComponent<Tarvik::Skidmarks>().maxMarks = 512;
}

// The praise caption of a cleared platform, on the gameplay board: it comes in from the left and
// leaves to the right, as the launcher raises the praise and its end.
void BuildPraiseCaption(engine::World& world, engine::Transform& board, Tarvik::CarsCannon& cannon) {
    engine::RectTransform& rect = UiKit::Rect(world, "WowTxt", board, {900.0f, 180.0f}, {0.0f, 420.0f});
    cannon.wowTxtText = &UiKit::AddText(rect, "", 110, UiKit::Rgba(255, 214, 64));
    UiLook::Outline(*cannon.wowTxtText);
    // Off while parked: its last words stay on it, and a wider window would bring its spot into view.
    Tarvik::GuiRectAnim& anim = BoardKit::Loose(rect, Tarvik::GuiRectAnim::AnimDirection::left);
    anim.useOppositeExitDirection = true;
    engine::Ref<Tarvik::GuiRectAnim> caption = &anim;
    cannon.OnPraise.Join([caption] { if (Tarvik::GuiRectAnim* shown = caption.Get()) shown->Show(); }, &anim);
    cannon.OnPraiseOver.Join([caption] { if (Tarvik::GuiRectAnim* shown = caption.Get()) shown->Hide(); }, &anim);
}

} // namespace

// The order of what happens on the run's events is set here. The run's state (GameManager,
// LevelManager) raises events and calls nobody above it; the components below join them, and a raise
// calls its listeners in join order. Components join as they wake (Awake) or as they start (Start),
// each in the order this function creates their entities; all wake before any starts, and on the
// first load the level scene (with its trains) is built between the two, so the trains join after the
// waking ones and before the starting ones; on later loads they join last. As built (JoinOrderTest
// pins it; change the two together):
//   level load starts  MultiplayerManager, Main Camera, CarsCannon, PointsManager
//   level load done    GradientMask, MultiplayerManager, (first level's trains), FallingBallColorManager
//                      before Main Camera (the camera takes the new theme's fog), ShaderLodSetup,
//                      GameManager (clears lost/won), CurrencyManager, CarsCannon (draws the car
//                      bodies), LevelWinParticles, and CoinsController last: it puts the random
//                      generator back where the layout's build left it and lays the coins from there
//   level unload       CarsCannon, CoinsController
//   level start        CurrencyManager (this run's coins and misses to zero), EventManager (reported)
//   game run           GradientMask, Main Camera
//   game over          first "game over begins": SfxManager (the loose sound; joins on waking), then
//                      ContinueGameController (its count-down; joins on starting); then the continue
//                      popup's board shows; then "game over": Main Camera, CurrencyManager (saves the
//                      coins), CarsCannon
//   game win           GradientMask, LevelManager (saves the next level at once), Main Camera,
//                      CurrencyManager, CarsCannon; then "win settled": EventManager (reports the win)
//   win celebration    LevelWinParticles; 0.1 s later ResultScreenController (its count-up asks for the
//                      interstitial once it has settled)
//   transit starts     (trains), Main Camera, CarsCannon
// The go/wait marker: two soft discs lying on the road, lit one at a time.
void BuildLaunchCue(engine::World& world) {
    engine::Entity& cueEntity = world.CreateEntity("LaunchCue");
    auto& cue = cueEntity.AddComponent<Tarvik::LaunchCue>();
    engine::Entity& marker = SceneKit::Child(world, "Marker", cueEntity.transform());
    marker.transform().SetRotation(engine::QuaternionMath::Euler(-90.0f, 0.0f, 0.0f));
    const auto disc = [&](const char* name, std::shared_ptr<engine::Material> material) {
        engine::Entity& entity = SceneKit::Child(world, name, marker.transform());
        auto& sprite = entity.AddComponent<engine::SpriteRenderer>();
        sprite.materials.push_back(std::move(material));
        sprite.size = {5.0f, 5.0f};
        return &sprite;
    };
    cue.goSprite = disc("Go", Palette::GlowGreen());
    cue.waitSprite = disc("Wait", Palette::GlowRed());
    cue.marker = &marker;
}

// The random draws these handlers make come in this order, so layouts, bot runs and replays rely on it.
void Build(engine::World& world, engine::Scene&) {
    auto& colors = BuildColorManager(world);
    engine::Transform& camera = BuildCamera(world, colors);
    BuildDimmer(world, colors);
    world.CreateEntity("ShaderLodSetup").AddComponent<Tarvik::ShaderLodSetup>();
    world.CreateEntity("QualityManager").AddComponent<Tarvik::QualityManager>();
    // The state controller first: the level manager reaches it as it wakes.
    auto& game = world.CreateEntity("GameManager").AddComponent<Tarvik::GameManager>();
    auto& boards = world.CreateEntity("BoardManager").AddComponent<Tarvik::BoardManager>();
    world.CreateEntity("CurrencyManager").AddComponent<Tarvik::CurrencyManager>();
    // The host's answers arrive at the receiver by its name; the ads facade registers with it.
    world.CreateEntity(Tarvik::HostMessageReceiver::entityName).AddComponent<Tarvik::HostMessageReceiver>();
    auto& sdk = world.CreateEntity("SDK").AddComponent<Tarvik::SDK>();
    world.CreateEntity("EventManager").AddComponent<Tarvik::EventManager>();
    engine::Entity& pause = world.CreateEntity("ApplicationPauseHelper");
    pause.AddComponent<Utils::ApplicationPauseHelper>();
    pause.AddComponent<Bindings::LocalNotificationBinding>();

    engine::Entity& canvas = world.CreateEntity("Canvas");
    // Portrait phones, tablets and landscape windows all see every board whole.
    canvas.AddComponent<engine::Canvas>().screenMatchMode = engine::Canvas::ScreenMatchMode::expand;
    canvas.AddComponent<engine::RectTransform>();
    engine::Entity& levelEntity = world.CreateEntity("LevelManager");
    auto& levels = levelEntity.AddComponent<Tarvik::LevelManager>();
    BoardsBuilder::Build(world, canvas.transform(), boards, levels);
    // Right of the tap-to-play zones, where a touch does not start the run.
    Tarvik::BoardAnim& menuBoard = *boards.boards[static_cast<int>(Tarvik::BoardManager::Board::mainMenu)];
    const auto lastPanel = [](Tarvik::BoardAnim& board) -> engine::RectTransform& {
        return *board.transform().GetChild(board.transform().childCount() - 1)->entity().GetComponent<engine::RectTransform>();
    };
    // Low, beside the hand, so they cover no rail of the first platform (its outer rails reach down
    // to the barrier's row).
    ShopBoard::AddShopButton(world, menuBoard, {390.0f, -640.0f});
    BoardKit::KeepToSide(lastPanel(menuBoard));
    ShopBoard::AddCoinsAdButton(world, menuBoard, {-390.0f, -640.0f});
    BoardKit::KeepToSide(lastPanel(menuBoard));
    // On the result screen the shop sits in the bottom row, left of the next-level button.
    Tarvik::BoardAnim& resultBoard = *boards.boards[static_cast<int>(Tarvik::BoardManager::Board::resultScreen)];
    ShopBoard::AddShopButton(world, resultBoard, {-370.0f, 0.0f});
    engine::Transform& shopPanel = *resultBoard.transform().GetChild(resultBoard.transform().childCount() - 1);
    BoardKit::AnchorEdge(*shopPanel.entity().GetComponent<engine::RectTransform>(), -1, 290.0f);
    // The wallet, where the menu and the run keep it: the win's coins (and a day's bonus) land in it.
    engine::RectTransform& resultWallet = ScoringUi::CoinTotal(world, resultBoard, {330.0f, 880.0f});
    resultWallet.SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    resultWallet.SetAnchoredPosition({330.0f - 540.0f, 880.0f - 960.0f});

    auto& sfx = world.CreateEntity("SfxManager").AddComponent<Tarvik::FallingBallSfxManager>();
    sfx.clips = GameClips::Make();
    world.CreateEntity("Music").AddComponent<Tarvik::MusicPlayer>().clip = GameClips::Music();
    SoundSwitches::Build(world, *boards.boards[static_cast<int>(Tarvik::BoardManager::Board::mainMenu)], sfx);
    ChannelButtons::Build(world, *boards.boards[static_cast<int>(Tarvik::BoardManager::Board::mainMenu)],
                          game, sdk);

    auto& cannon = world.CreateEntity("CarsCannon").AddComponent<Tarvik::CarsCannon>();
    cannon.firstCarObject = world.Instantiate(CarTemplate::path);
    // Every launch takes a fresh car that is neither queued nor sent on this platform, so the pool
    // holds the whole queue plus every place of the largest lot.
    cannon.buforLength = cannon.carsQueueCount + ParkingLayout::LargestLot();
    engine::Transform& gameplayBoard = boards.boards[static_cast<int>(Tarvik::BoardManager::Board::gameplay)]->transform();
    BuildPraiseCaption(world, gameplayBoard, cannon);
    BuildSkidmarks(world);

    auto& explosions = world.CreateEntity("ExplosionManager").AddComponent<Tarvik::ExplosionManager>();
    explosions.firstExplosion = world.Instantiate(Effects::explosionPath);
    explosions.firstCelebration = world.Instantiate(Effects::celebrationPath);
    Effects::BuildLevelWinParticles(world, camera);

    auto& coins = world.CreateEntity("CoinsController").AddComponent<Tarvik::CoinsController>();
    coins.firstCoinObject = world.Instantiate(CoinTemplate::path, &coins.transform());
    ScoringUi::Build(world, *boards.boards[static_cast<int>(Tarvik::BoardManager::Board::mainMenu)],
                     *boards.boards[static_cast<int>(Tarvik::BoardManager::Board::gameplay)]);
    RivalLabels::Build(world, RivalLabels::NamesFilePath());
    BuildLaunchCue(world);
}

} // namespace content::MainScene
