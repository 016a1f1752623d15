#pragma once

#include <glm/vec2.hpp>

#include <cstddef>
#include <vector>

namespace engine {

class Input;
class World;

// A scripted finger and back key for tests and the automatic player. Steps
// are laid out on a time line; before each frame Apply reports to the Input
// whatever has come due, so the frame reads it as pressed / held / released.
// Times are seconds on whatever clock the caller passes to Apply (Step uses
// the world's real time the coming frame will have); positions are pixels,
// x from the left, y from the bottom. Steps of equal time run in the order
// they were added.
class InputScript {
public:
    InputScript& PressAt(double time, float x, float y);
    InputScript& ReleaseAt(double time); // wherever the finger is
    InputScript& ReleaseAt(double time, float x, float y);
    // Press at `time`, release on the frame after the one that saw the press.
    InputScript& TapAt(double time, float x, float y);
    InputScript& HoldBetween(double start, double end, float x, float y);
    // Back key down at `time`, up on the next frame.
    InputScript& BackKeyAt(double time);

    // Call once before each frame. Finishes the taps the previous frame saw,
    // then reports every step due by `time`.
    void Apply(Input& input, double time);
    // Apply with the real time the world's next frame will have, then step it.
    void Step(World& world, double unscaledDeltaTime);

    bool Finished() const { return next == steps.size() && !releasePointer && !releaseBack; }
    void Clear();

private:
    enum class Kind { press, release, releaseWhereItIs, tap, backKey };
    struct Entry {
        double time;
        Kind kind;
        glm::vec2 position;
    };

    InputScript& Add(double time, Kind kind, glm::vec2 position = glm::vec2(0.0f));
    void Report(Input& input, const Entry& entry);

    std::vector<Entry> steps; // by time; those before `next` have been reported
    size_t next = 0;
    bool releasePointer = false; // a tap's release, due on the next Apply
    bool releaseBack = false;
    glm::vec2 fingerAt{0.0f};
};

} // namespace engine
