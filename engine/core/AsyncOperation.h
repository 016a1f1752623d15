#pragma once

namespace engine {

// Progress of a scene load or unload; `isDone` turns true on a later frame.
class AsyncOperation {
public:
    bool isDone() const { return done; }
    bool succeeded() const { return ok; }
    float progress() const { return done ? 1.0f : 0.0f; }

private:
    friend class SceneManager;
    bool done = false;
    bool ok = false;
};

} // namespace engine
