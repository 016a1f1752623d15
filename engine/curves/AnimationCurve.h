#pragma once

#include "engine/curves/Keyframe.h"

#include <initializer_list>
#include <vector>

namespace engine {

// A value over time through keyframes, as tuning data uses it: cubic Hermite between neighbouring
// keys, held at the first and last value outside them.
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // 0 with no keys, the key's value with one. Between keys i and i+1 the left key's outTangent and
    // the right key's inTangent shape the segment; if either is infinite the left value is held.
    float Evaluate(float t) const;

    // Inserts in time order and returns the new key's index, or -1 (curve unchanged) when a key
    // already sits at exactly that time.
    int AddKey(const Keyframe& key);
    const std::vector<Keyframe>& Keys() const { return keys; }
    int Length() const { return static_cast<int>(keys.size()); }

    // A straight line from (t0, v0) to (t1, v1): both tangents are its slope.
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float value);
    // Flat at both ends: zero tangents.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);

private:
    std::vector<Keyframe> keys; // sorted by time
};

} // namespace engine
