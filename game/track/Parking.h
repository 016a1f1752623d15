#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Tarvik {

// A platform's parking lot: a fixed set of place markers from the template, of which the lot type
// picks the ones in use and the order cars are sent to them. The launcher hands the places out one
// shot at a time and gives them back after a continued crash.
class Parking : public engine::Component {
public:
    enum class ParkingType : std::int32_t { _2, _6, _10, _14, _16, _20, _24, _28, _32MAX };
    static constexpr int typeCount = 9;

    std::array<int, typeCount> parkingSize{2, 6, 10, 14, 16, 20, 24, 28, 32};
    // Per type: indices into placesTrans separated by ';', in hand-out order.
    std::array<std::string, typeCount> parkingTypeOrder;
    std::array<float, typeCount> parkingTypeScale{1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    std::vector<engine::Ref<engine::Transform>> placesTrans;
    engine::Ref<engine::Transform> parkingCircleToScale;
    engine::Ref<engine::Transform> parkingMarginToScale;
    std::vector<engine::Ref<engine::Transform>> currentParkingPlacesTrans;
    std::vector<int> currentParkingOrder;
    int currentParkingOrderIndex = 0;
    int myParkingSize = -1;

    // Collects the markers and detaches the lot from its ground circle.
    void Awake() override;

    // fillAmount 0..1 picks the type fillAmount * 8, halves rounded to even.
    void InitParking(float fillAmount);
    void InitParking(ParkingType parkingType);

    // The next place to hand out, or null once every place is out. Does not advance.
    engine::Transform* GetTargetParkingPlaceTrans() const;
    void SwitchToNextParkingPlace();
    engine::Transform* GetTargetParkingPlaceTransAndSwitchToNext();
    // True when the place GetTargetParkingPlaceTrans answers now is the last one (or past the end).
    bool LastParkingPlace() const;
    // Gives back val places, never going below the first.
    void RollbackParkingPlace(int val);
    // Gives back one handed-out place, wherever it stands in the order: it is the next one handed
    // out again. False when the place is not one this lot has handed out.
    bool GiveBackParkingPlace(const engine::Transform& place);

    static ParkingType TypeForFillAmount(float fillAmount);

private:
    void CollectPlaces();
    void DetachFromCircle();
    void ApplyOrder(int type);
    void ScaleCircleAndMargin(int type);
    // The marker index an order entry names, or -1 (logged) when it names none.
    int ParseOrderEntry(std::string_view entry, int type) const;
    // Bad scene data: one error line naming the lot, and the step goes on without it.
    void Complain(const std::string& what) const;
};

} // namespace Tarvik
