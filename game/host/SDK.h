#pragma once

#include "engine/core/Entity.h"
#include "engine/core/Ref.h"
#include "engine/event/Event.h"
#include "game/host/AdListener.h"

#include <cstdint>
#include <string>

namespace Tarvik {

class GameManager;

// The game's one facade over the host bridge: asks the host whether an ad is
// ready, sends the request, remembers why a rewarded video was asked for and
// pays that reward when the host reports the video watched.
class SDK : public AdListener {
public:
    enum class AndroidChannelName : std::int32_t {
        Test = 0,
        XiaoMi = 1005,
        Oppo = 1007,
        Vivo = 1008,
        HuaWei = 1012,
        ESS = 1238,
    };

    // Reward reasons kept in WatchVideo until a watched video pays them.
    static constexpr int rewardNone = 0;
    static constexpr int rewardDoubleCoins = 1;
    static constexpr int rewardShopCoins = 2;
    static constexpr int rewardContinue = 3;

    static inline SDK* instance = nullptr;

    // What a watched video pays, raised as the host reports it; the screens that asked join them.
    engine::Event<> OnContinueVideoClosedEarly; // the continue video closed before its end
    engine::Event<> OnDoubleCoinsPaid;
    engine::Event<> OnShopCoinsPaid;
    engine::Event<> OnContinuePaid; // after the run has continued

    engine::Ref<engine::Entity> OppoMoreGame;
    engine::Ref<engine::Entity> LianXi;
    bool hasVideo = false;
    int WatchVideo = rewardNone;
    AndroidChannelName ChannelName = AndroidChannelName::Test;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void Inters();
    void InvokeInters();
    void ShowBanner();
    void HideBanner();
    void ShowSplash();
    void IsVideo();
    // True when the host had a video ready and was asked to show it.
    bool ShowVideo();
    void RewardVideo(const std::string& code) override;
    // A rewarded video was asked for and the host has not answered yet.
    bool VideoAsked() const { return videoAsked; }
    void GetChannelName();
    bool GetNativeCanShow();
    void ShowNativeAd();
    void ClickNativeAd();
    void HideNativeAd();
    void OpenMoreGame();

    static AndroidChannelName ChannelFromText(const std::string& text);
    static const char* ChannelText(AndroidChannelName channel);

private:
    void PayReward(int reason);
    // An interstitial now would cover a video the player asked for or the continue popup's offer.
    bool InterstitialWouldIntrude() const;
    void HandleTapToPlay();

    engine::Ref<GameManager> joinedGame;
    bool videoAsked = false;
};

} // namespace Tarvik
