#include "game/host/SDK.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/host/HostBridge.h"
#include "game/core/BoardSwitch.h"
#include "game/core/GameManager.h"
#include "game/host/HostMessageReceiver.h"

namespace Tarvik {

namespace {

constexpr float intersDelay = 0.8f;

engine::HostBridge& Host() { return engine::HostBridge::Current(); }

} // namespace

void SDK::Awake() {
    instance = this;
    hasVideo = false;
    GetChannelName();
}

void SDK::Start() {
    if (HostMessageReceiver* receiver = HostMessageReceiver::Instance()) receiver->RegisterAdListener(this);
    ShowBanner();
    if (engine::Entity* more = OppoMoreGame.Get()) more->SetActive(ChannelName == AndroidChannelName::Oppo);
    if (engine::Entity* contact = LianXi.Get()) contact->SetActive(ChannelName != AndroidChannelName::XiaoMi);
    joinedGame = world().FindObjectOfType<GameManager>();
    if (GameManager* game = joinedGame.Get()) {
        game->OnTapToPlay.Join(this, &SDK::HandleTapToPlay);
        game->OnMoreGame.Join(this, &SDK::OpenMoreGame);
    }
}

void SDK::OnDestroy() {
    if (instance == this) instance = nullptr;
    if (GameManager* game = joinedGame.Get()) {
        game->OnTapToPlay.Leave(this, &SDK::HandleTapToPlay);
        game->OnMoreGame.Leave(this, &SDK::OpenMoreGame);
    }
}

// On every press of tap-to-play: the banner and the video readiness are refreshed.
void SDK::HandleTapToPlay() {
    ShowBanner();
    IsVideo();
}

// Each call arms its own timer, so two calls close together each check.
void SDK::Inters() { Invoke("InvokeInters", [this] { InvokeInters(); }, intersDelay); }

bool SDK::InterstitialWouldIntrude() const {
    if (videoAsked) return true; // two ads in a row: the video the player chose comes first
    const BoardSwitch* boards = BoardSwitch::Instance();
    return boards && boards->CurrentBoardIs(BoardSwitch::Board::continueGamePopup);
}

void SDK::InvokeInters() {
    // The timer was armed at a break; by now the player may have asked for a video or lost a run.
    if (InterstitialWouldIntrude()) return;
    if (!Host().QueryBool("getIntersFlag")) return;
    if (Host().QueryBool("getIntersFlag")) Host().Send(3, "");
}

void SDK::ShowBanner() { Host().Send(4, "0"); }

void SDK::HideBanner() { Host().Send(14, ""); }

void SDK::ShowSplash() { Host().Send(11, ""); }

// Returns nothing: it refreshes hasVideo, which is a snapshot. ShowVideo asks the host again and
// does not rely on it.
void SDK::IsVideo() { hasVideo = Host().QueryBool("getVideoFlag"); }

// Without a ready video nothing is sent and WatchVideo keeps its reason.
bool SDK::ShowVideo() {
    if (!Host().QueryBool("getVideoFlag")) return false;
    if (!Host().QueryBool("getVideoFlag")) return false;
    Host().Send(5, "");
    videoAsked = true;
    return true;
}

void SDK::RewardVideo(const std::string& code) {
    videoAsked = false;
    if (code != "1") {
        // A continue video closed early: the popup gives the player a fresh countdown and its way
        // out, instead of standing still with the ring stopped.
        if (WatchVideo == rewardContinue) OnContinueVideoClosedEarly.Raise();
        return;
    }
    PayReward(WatchVideo);
    WatchVideo = rewardNone;
    hasVideo = false;
    IsVideo();
}

void SDK::PayReward(int reason) {
    switch (reason) {
    case rewardDoubleCoins:
        OnDoubleCoinsPaid.Raise();
        break;
    case rewardShopCoins:
        OnShopCoinsPaid.Raise();
        break;
    case rewardContinue:
        if (GameManager* game = GameManager::Instance()) game->ContinueLevelAfterGameOver();
        OnContinuePaid.Raise();
        break;
    default:
        break;
    }
}

void SDK::GetChannelName() {
    ChannelName = ChannelFromText(Host().QueryString("reqeustChannelValue"));
    engine::Log::Detail(ChannelText(ChannelName));
}

bool SDK::GetNativeCanShow() { return Host().QueryBool("getBigNativeFlag"); }

void SDK::ShowNativeAd() {
    engine::Log::Info("ShowNativeAd");
    if (GetNativeCanShow()) Host().Send(19, "");
}

void SDK::ClickNativeAd() {
    if (GetNativeCanShow()) Host().Send(17, "");
}

void SDK::HideNativeAd() {
    engine::Log::Info("HideNativeAd");
    // Unlike showing and clicking, hiding asks for no readiness and is sent each time.
    Host().Send(16, "");
}

void SDK::OpenMoreGame() { Host().Send(18, ""); }

// The texts are the enum's own numbers and must match exactly; anything else becomes Test. A new
// channel needs an entry in the enum, here and in ChannelText.
SDK::AndroidChannelName SDK::ChannelFromText(const std::string& text) {
    if (text == "1005") return AndroidChannelName::XiaoMi;
    if (text == "1007") return AndroidChannelName::Oppo;
    if (text == "1008") return AndroidChannelName::Vivo;
    if (text == "1012") return AndroidChannelName::HuaWei;
    if (text == "1238") return AndroidChannelName::ESS;
    return AndroidChannelName::Test;
}

const char* SDK::ChannelText(AndroidChannelName channel) {
    switch (channel) {
    case AndroidChannelName::XiaoMi: return "XiaoMi";
    case AndroidChannelName::Oppo: return "Oppo";
    case AndroidChannelName::Vivo: return "Vivo";
    case AndroidChannelName::HuaWei: return "HuaWei";
    case AndroidChannelName::ESS: return "ESS";
    case AndroidChannelName::Test: break;
    }
    return "Test";
}

} // namespace Tarvik
