#include "engine/physics/VolumeSweep.h"

#include <algorithm>

namespace engine {

namespace {
constexpr int listCapacity = 512;
} // namespace

VolumeSweep::VolumeSweep() {
    bodies.reserve(listCapacity);
    statics.reserve(listCapacity);
}

void VolumeSweep::Add(Collider& volume) {
    std::vector<Entry>& list = volume.body ? bodies : statics;
    list.push_back({volume.shape.boundsMin[axis], volume.shape.boundsMax[axis], &volume});
}

void VolumeSweep::Remove(Collider& volume) {
    for (std::vector<Entry>* list : {&bodies, &statics}) {
        auto found = std::find_if(list->begin(), list->end(), [&](const Entry& e) { return e.volume == &volume; });
        if (found != list->end()) {
            list->erase(found);
            return;
        }
    }
}

// Fresh ends from the volumes' bounds, then an insertion sort: nearly sorted lists take one pass.
void VolumeSweep::Refresh(std::vector<Entry>& list) {
    for (Entry& e : list) {
        e.low = e.volume->shape.boundsMin[axis];
        e.high = e.volume->shape.boundsMax[axis];
    }
    for (size_t i = 1; i < list.size(); ++i) {
        const Entry e = list[i];
        size_t j = i;
        for (; j > 0 && list[j - 1].low > e.low; --j) list[j] = list[j - 1];
        list[j] = e;
    }
}

// The axis with the widest spread of centres keeps the fewest false overlaps; switching only when
// another is clearly wider keeps a scene on the edge from re-sorting back and forth.
void VolumeSweep::ChooseAxis() {
    sweepsSinceAxisCheck = 0;
    glm::vec3 sum(0.0f), squares(0.0f);
    float count = 0.0f;
    for (const std::vector<Entry>* list : {&bodies, &statics})
        for (const Entry& e : *list) {
            const glm::vec3 c = 0.5f * (e.volume->shape.boundsMin + e.volume->shape.boundsMax);
            sum += c;
            squares += c * c;
            count += 1.0f;
        }
    if (count < 2.0f) return;
    const glm::vec3 spread = squares / count - (sum / count) * (sum / count);
    int widest = axis;
    for (int i = 0; i < 3; ++i)
        if (spread[i] > spread[widest]) widest = i;
    if (widest == axis || spread[widest] < 2.0f * spread[axis]) return;
    axis = widest;
    for (std::vector<Entry>* list : {&bodies, &statics}) {
        for (Entry& e : *list) e.low = e.volume->shape.boundsMin[axis];
        std::sort(list->begin(), list->end(), [](const Entry& x, const Entry& y) { return x.low < y.low; });
    }
}

} // namespace engine
