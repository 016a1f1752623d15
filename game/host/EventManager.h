#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>

namespace Tarvik {

class GameManager;

// Names the two moments of a level reported for analytics and builds each
// report: the event's name and its parameters. The report goes to the world's
// analytics sink when one is installed, and nowhere otherwise.
class EventManager : public engine::Component {
public:
    enum class Event : std::int32_t { level_start = 0, level_end = 1 };
    enum class EventParameters : std::int32_t { game_name = 0, level_number = 1, result = 2 };
    enum class ResultType : std::int32_t { win = 0, loss = 1, quit = 2 };

    // The scene's one EventManager, found on first use; logs and answers null without one.
    static EventManager* Instance();

    std::string gameName = "Tarvik!";

    void TrackEvent(Event eventType);

    static const char* EventName(Event eventType);
    static const char* ParameterName(EventParameters key);
    static const char* ResultName(ResultType result);

    void Start() override;
    void OnDestroy() override;

private:
    void HandleLevelStart() { TrackEvent(Event::level_start); }
    void HandleGameWinSettled() { TrackEvent(Event::level_end); }

    engine::Ref<GameManager> joinedGame;
};

} // namespace Tarvik
