/*
 * Folds the clock values, the random generator's words, the entity count and each entity's active
 * flag and local transform into one 64-bit number. The hash depends on order, so equal values
 * added in another order give another digest; entities must come in the same order in both runs
 * being compared.
 */
#include "engine/replay/StateDigest.h"

#include "engine/core/World.h"
#include "engine/random/Random.h"

#include <cstring>

namespace engine {

namespace {

// FNV-1a over the bytes of plain values: exact bits, so the smallest drift shows.
class Hasher {
public:
    // Raw bytes are hashed, so T must be trivially copyable and free of padding. Values that
    // compare equal can still differ here, as 0.0 and -0.0 do.
    template <class T> void Add(const T& value) {
        unsigned char bytes[sizeof(T)];
        std::memcpy(bytes, &value, sizeof(T));
        for (unsigned char byte : bytes) hash = (hash ^ byte) * 0x100000001B3ull;
    }
    std::uint64_t value() const { return hash; }

private:
    std::uint64_t hash = 0xCBF29CE484222325ull;
};

} // namespace

std::uint64_t StateDigest::Of(World& world) {
    Hasher hasher;
    Clock& clock = world.clock();
    hasher.Add(clock.timeAsDouble());
    hasher.Add(clock.realtimeAsDouble());
    hasher.Add(clock.frameCount());
    hasher.Add(clock.timeScale());
    hasher.Add(Random::GetState().words);
    hasher.Add(world.EntityCount());
    for (const auto& entity : world.Entities()) {
        hasher.Add(entity->activeSelf());
        const Transform& transform = entity->transform();
        const glm::vec3 position = transform.localPosition();
        const glm::quat rotation = transform.localRotation();
        const glm::vec3 scale = transform.localScale();
        // Adding components by name keeps glm's memory layout of a quaternion out of the digest.
        hasher.Add(position.x), hasher.Add(position.y), hasher.Add(position.z);
        hasher.Add(rotation.w), hasher.Add(rotation.x), hasher.Add(rotation.y), hasher.Add(rotation.z);
        hasher.Add(scale.x), hasher.Add(scale.y), hasher.Add(scale.z);
    }
    return hasher.value();
}

} // namespace engine
