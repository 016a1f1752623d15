/*
 * Turns a lot type into an ordered list of place markers and hands them out through one index.
 * Awake has to collect the markers and note the circle before InitParking can use them. In the
 * current list the places before the index are handed out and the rest are free, and the list of
 * marker numbers is kept in step with it. Bad scene data is logged and skipped, so a lot can offer
 * fewer places than its order string names.
 */
#include "game/track/Parking.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/math/Mathf.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace Tarvik {

namespace {

constexpr std::string_view whiteSpace = " \t\r\n";

// The result is a view into the caller's text and lasts no longer than that text. For " 7 " the
// first and last kept positions are both 1, which gives a length of 1.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(whiteSpace);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(whiteSpace) - first + 1);
}

// The margin of the two widest mid-size lots is drawn at a fixed size.
float MarginScale(Parking::ParkingType type, float circleScale) {
    if (type == Parking::ParkingType::_20 || type == Parking::ParkingType::_24) return 0.76f;
    return circleScale * 0.9f;
}

} // namespace

void Parking::Awake() {
    CollectPlaces();
    DetachFromCircle();
}

// Two children, two groups under each, markers under the groups: flattened group by group.
void Parking::CollectPlaces() {
    placesTrans.clear();
    engine::Transform& lot = transform();
    if (lot.childCount() < 2) Complain("expected 2 child entities");
    // This walk fixes the numbers that the order strings use. With 8 markers in each group, the
    // second half's first marker is number 16, so reordering the children in the scene changes
    // what every order string means.
    for (int half = 0; half < std::min(2, lot.childCount()); ++half) {
        engine::Transform& side = *lot.GetChild(half);
        if (side.childCount() < 2) Complain("\"" + side.entity().name() + "\" needs 2 groups");
        for (int group = 0; group < std::min(2, side.childCount()); ++group) {
            engine::Transform& markers = *side.GetChild(group);
            for (int i = 0; i < markers.childCount(); ++i) placesTrans.emplace_back(markers.GetChild(i));
        }
    }
}

// The circle is scaled per type; as siblings, scaling it leaves the places where they are.
void Parking::DetachFromCircle() {
    engine::Transform* circle = transform().parent();
    // Noted before the lot is moved, because afterwards the lot's parent is no longer the circle.
    parkingCircleToScale = circle;
    if (!circle) {
        Complain("no ground circle above the lot");
        return;
    }
    transform().SetParent(circle->parent(), true);
}

void Parking::Complain(const std::string& what) const {
    engine::Log::Error("Parking \"" + entity().name() + "\": " + what);
}

Parking::ParkingType Parking::TypeForFillAmount(float fillAmount) {
    // A fill of 0.3 gives 2.4, rounds to 2 and picks _10; a fill of 1 gives 8, the last type.
    return static_cast<ParkingType>(engine::Mathf::RoundToInt(fillAmount * 8.0f));
}

void Parking::InitParking(float fillAmount) {
    // Written as a negated range test so that NaN, which fails both comparisons, is caught too.
    // Clamping would let NaN through, so it becomes 0 separately.
    if (!(fillAmount >= 0.0f && fillAmount <= 1.0f)) {
        Complain("fill amount " + std::to_string(fillAmount) + " is outside 0..1; clamped");
        fillAmount = std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f);
    }
    InitParking(TypeForFillAmount(fillAmount));
}

void Parking::InitParking(ParkingType parkingType) {
    const int type = static_cast<int>(parkingType);
    // An unknown type returns before anything has changed, so the lot keeps its earlier type and
    // places.
    if (type < 0 || type >= typeCount) {
        Complain("no lot type " + std::to_string(type));
        return;
    }
    myParkingSize = parkingSize[static_cast<size_t>(type)];
    ApplyOrder(type);
    currentParkingOrderIndex = 0;
    ScaleCircleAndMargin(type);
}

// Only the markers the order names stay active, whatever an earlier type had used.
void Parking::ApplyOrder(int type) {
    currentParkingOrder.clear();
    currentParkingPlacesTrans.clear();
    for (const auto& place : placesTrans)
        if (engine::Transform* marker = place.Get()) marker->entity().SetActive(false);

    const std::string_view order = parkingTypeOrder[static_cast<size_t>(type)];
    size_t begin = 0;
    // The test includes the end of the string, so "3;1;" has a third, empty entry that is logged
    // and skipped, and an empty order makes one such pass. After the last entry, begin is one past
    // the size and the loop stops.
    while (begin <= order.size()) {
        const size_t end = std::min(order.find(';', begin), order.size());
        const int index = ParseOrderEntry(order.substr(begin, end - begin), type);
        if (index >= 0) {
            engine::Transform* marker = placesTrans[static_cast<size_t>(index)].Get();
            marker->entity().SetActive(true);
            currentParkingOrder.push_back(index);
            currentParkingPlacesTrans.emplace_back(marker);
        }
        begin = end + 1;
    }
}

int Parking::ParseOrderEntry(std::string_view entry, int type) const {
    const std::string_view digits = Trimmed(entry);
    int index = -1;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
    // The whole entry has to be a number: "12x" yields 12 but stops before the x, so it is
    // refused. A "-3" parses and then fails the range test.
    const bool number = !digits.empty() && error == std::errc() && end == digits.data() + digits.size();
    const bool inRange = number && index >= 0 && index < static_cast<int>(placesTrans.size());
    // The marker must also still exist, since ApplyOrder uses the returned index without checking
    // again.
    if (inRange && placesTrans[static_cast<size_t>(index)]) return index;
    Complain("order of type " + std::to_string(type) + " names \"" + std::string(entry) +
             "\", not one of its " + std::to_string(placesTrans.size()) + " places; entry skipped");
    return -1;
}

void Parking::ScaleCircleAndMargin(int type) {
    const float scale = parkingTypeScale[static_cast<size_t>(type)];
    if (engine::Transform* circle = parkingCircleToScale.Get()) circle->SetLocalScale({scale, 1.0f, scale});
    const float margin = MarginScale(static_cast<ParkingType>(type), scale);
    if (engine::Transform* edge = parkingMarginToScale.Get())
        edge->SetLocalScale({margin, 1.0f, margin});
    else
        Complain("no margin to scale");
}

engine::Transform* Parking::GetTargetParkingPlaceTrans() const {
    if (currentParkingOrderIndex < 0 ||
        currentParkingOrderIndex >= static_cast<int>(currentParkingPlacesTrans.size()))
        return nullptr;
    return currentParkingPlacesTrans[static_cast<size_t>(currentParkingOrderIndex)].Get();
}

void Parking::SwitchToNextParkingPlace() { ++currentParkingOrderIndex; }

engine::Transform* Parking::GetTargetParkingPlaceTransAndSwitchToNext() {
    engine::Transform* place = GetTargetParkingPlaceTrans();
    // The index moves on even when no place was left, so it can run past the end of the list.
    SwitchToNextParkingPlace();
    return place;
}

bool Parking::LastParkingPlace() const {
    // An empty list also answers true, since 0 + 1 is not below 0.
    return currentParkingOrderIndex + 1 >= static_cast<int>(currentParkingPlacesTrans.size());
}

void Parking::RollbackParkingPlace(int val) {
    currentParkingOrderIndex = std::max(0, currentParkingOrderIndex - val);
}

bool Parking::GiveBackParkingPlace(const engine::Transform& place) {
    // Capped at the list's size because the index may have run past it.
    const int handedOut = std::min(currentParkingOrderIndex, static_cast<int>(currentParkingPlacesTrans.size()));
    const auto begin = currentParkingPlacesTrans.begin();
    const auto found = std::find_if(begin, begin + handedOut, [&](const auto& p) { return p.Get() == &place; });
    if (found == begin + handedOut) return false;
    // The place moves to the end of those handed out, the ones after it close up, and the index
    // steps back onto it; the order keeps every place once.
    const auto at = found - begin;
    // With places A B C D and three handed out, giving back A makes the order B C A D and the
    // index 2, so A comes next and D stays free behind it.
    std::rotate(found, found + 1, begin + handedOut);
    std::rotate(currentParkingOrder.begin() + at, currentParkingOrder.begin() + at + 1,
                currentParkingOrder.begin() + handedOut);
    currentParkingOrderIndex = handedOut - 1;
    return true;
}

} // namespace Tarvik
