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
    std::vector<Entry>& list = ListOf(volume);
    const VolumeShape& shape = volume.shape;
    volume.sweepIndex = list.size();
    list.push_back({shape.boundsMin[axis], shape.boundsMax[axis], shape.boundsMin, shape.boundsMax, volume.body, &volume});
}

// Filed under the body it was added with: the physics world takes a volume out before it changes body.
void VolumeSweep::Remove(Collider& volume) {
    std::vector<Entry>& list = ListOf(volume);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(volume.sweepIndex));
    for (size_t i = volume.sweepIndex; i < list.size(); ++i) list[i].volume->sweepIndex = i;
}

void VolumeSweep::Moved(const Collider& volume) {
    Entry& e = ListOf(volume)[volume.sweepIndex];
    const VolumeShape& shape = volume.shape;
    e.min = shape.boundsMin;
    e.max = shape.boundsMax;
    e.low = e.min[axis];
    e.high = e.max[axis];
}

// An insertion sort: nearly sorted lists take one pass, and only entries that move are re-indexed.
void VolumeSweep::Sort(std::vector<Entry>& list) {
    for (size_t i = 1; i < list.size(); ++i) {
        if (!(list[i - 1].low > list[i].low)) continue;
        const Entry e = list[i];
        size_t j = i;
        for (; j > 0 && list[j - 1].low > e.low; --j) {
            list[j] = list[j - 1];
            list[j].volume->sweepIndex = j;
        }
        list[j] = e;
        e.volume->sweepIndex = j;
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
            const glm::vec3 c = 0.5f * (e.min + e.max);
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
        for (Entry& e : *list) {
            e.low = e.min[axis];
            e.high = e.max[axis];
        }
        std::sort(list->begin(), list->end(), [](const Entry& x, const Entry& y) { return x.low < y.low; });
        for (size_t i = 0; i < list->size(); ++i) (*list)[i].volume->sweepIndex = i;
    }
}

} // namespace engine
