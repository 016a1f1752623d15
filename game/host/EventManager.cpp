/*
 * Joins two of the GameManager's events and turns each into an analytics report: an event name and
 * a JSON object of parameters. Start finds the manager and keeps a reference to it, which
 * OnDestroy uses to leave the same two events. Both handlers end in TrackEvent, which reads the
 * level and the outcome at the moment of the call, since the events carry neither.
 */
#include "game/host/EventManager.h"

#include "engine/core/World.h"
#include "engine/host/AnalyticsSink.h"
#include "game/core/GameManager.h"
#include "game/core/InstanceLookup.h"
#include "game/core/LevelManager.h"

namespace Tarvik {

EventManager* EventManager::Instance() {
    static engine::Ref<EventManager> cache;
    return FindInstance(cache, "EventManager");
}

void EventManager::Start() {
    joinedGame = world().FindObjectOfType<GameManager>();
    if (GameManager* game = joinedGame.Get()) {
        game->OnLevelStart.Join(this, &EventManager::HandleLevelStart);
        game->OnGameWinSettled.Join(this, &EventManager::HandleGameWinSettled);
    }
}

void EventManager::OnDestroy() {
    // When Start found no manager nothing was joined, so there is nothing to leave.
    if (GameManager* game = joinedGame.Get()) {
        game->OnLevelStart.Leave(this, &EventManager::HandleLevelStart);
        game->OnGameWinSettled.Leave(this, &EventManager::HandleGameWinSettled);
    }
}

void EventManager::TrackEvent(Event eventType) {
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // The number the player sees, read now: a win reports the level just completed. Summed in 64 bits
    // so the last level reports 2147483648.
    const long long levelNumber = static_cast<long long>(LevelManager::currentLevelID()) + 1;
    switch (eventType) {
    case Event::level_start: params[ParameterName(EventParameters::level_number)] = levelNumber; break;
    case Event::level_end: {
        params[ParameterName(EventParameters::level_number)] = levelNumber;
        const GameManager* game = GameManager::Instance();
        // Without a GameManager the level counts as lost; quit is not chosen here.
        const bool won = game && game->gameWin;
        params[ParameterName(EventParameters::result)] = ResultName(won ? ResultType::win : ResultType::loss);
        break;
    }
    // An unknown value leaves before the sink is asked, so no half-filled report goes out.
    default: return;
    }
    if (auto* sink = world().services().Get<engine::AnalyticsSink>()) sink->Report(EventName(eventType), params);
}

const char* EventManager::EventName(Event eventType) {
    // Everything except level_start reads as level_end, so a new Event value needs its own name
    // here as well as a case in TrackEvent.
    return eventType == Event::level_start ? "level_start" : "level_end";
}

const char* EventManager::ParameterName(EventParameters key) {
    switch (key) {
    case EventParameters::game_name: return "game_name";
    case EventParameters::level_number: return "level_number";
    case EventParameters::result: return "result";
    }
    return "";
}

const char* EventManager::ResultName(ResultType result) {
    switch (result) {
    case ResultType::win: return "win";
    case ResultType::loss: return "loss";
    case ResultType::quit: return "quit";
    }
    return "";
}

} // namespace Tarvik
