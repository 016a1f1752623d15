#pragma once

#include "engine/core/Component.h"
#include "engine/time/Routine.h"

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine::testing {

// Entries "Label.Hook", in the order they happened.
using HookLog = std::vector<std::string>;

// A component that writes every lifecycle hook to a shared log, so a test can
// assert the order of hooks across components as one list. Each hook then runs
// its optional action, which lets a test act from inside the frame.
class HookRecorder : public Component {
public:
    HookRecorder(HookLog& log, std::string label) : log(&log), label(std::move(label)) {}

    std::function<void()> onAwake, onEnable, onStart, onUpdate, onLateUpdate, onDisable, onDestroy;

    void Awake() override { Record("Awake", onAwake); }
    void OnEnable() override { Record("OnEnable", onEnable); }
    void Start() override { Record("Start", onStart); }
    void Update() override { Record("Update", onUpdate); }
    void LateUpdate() override { Record("LateUpdate", onLateUpdate); }
    void OnDisable() override { Record("OnDisable", onDisable); }
    void OnDestroy() override { Record("OnDestroy", onDestroy); }

    // Writes "Label.what" (routines and timed calls use it to show where they ran).
    void Note(const std::string& what) { log->push_back(label + "." + what); }

private:
    void Record(const char* hook, const std::function<void()>& action) {
        Note(hook);
        // A copy, so an action may replace itself without destroying the running callable.
        if (std::function<void()> run = action) run();
    }

    HookLog* log;
    std::string label;
};

// The hook part of an entry: "A.Update" -> "Update".
inline std::string_view HookOf(std::string_view entry) {
    size_t dot = entry.find('.');
    return dot == std::string_view::npos ? entry : entry.substr(dot + 1);
}

// The entries whose hook is one of `hooks`.
inline HookLog Only(const HookLog& log, std::initializer_list<std::string_view> hooks) {
    HookLog kept;
    for (const auto& entry : log)
        if (std::find(hooks.begin(), hooks.end(), HookOf(entry)) != hooks.end()) kept.push_back(entry);
    return kept;
}

// The entries whose hook is none of `hooks` (usually the per-frame ones).
inline HookLog Without(const HookLog& log, std::initializer_list<std::string_view> hooks) {
    HookLog kept;
    for (const auto& entry : log)
        if (std::find(hooks.begin(), hooks.end(), HookOf(entry)) == hooks.end()) kept.push_back(entry);
    return kept;
}

// The entries of one label: "A.Update" belongs to "A".
inline HookLog Of(const HookLog& log, std::string_view label) {
    HookLog kept;
    for (const auto& entry : log)
        if (entry.size() > label.size() && entry.compare(0, label.size(), label) == 0 &&
            entry[label.size()] == '.')
            kept.push_back(entry);
    return kept;
}

// Notes "Tick" on the recorder once every frame, forever.
inline Routine TickEveryFrame(HookRecorder& recorder) {
    while (true) {
        co_await NextFrame();
        recorder.Note("Tick");
    }
}

} // namespace engine::testing
