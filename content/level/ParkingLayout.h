#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

// Which of the lot's 32 markers each lot type uses, in hand-out order, and how large
// its ground circle is drawn. Markers 0-7 are the left inner column (0 nearest the
// entry), 8-15 left outer, 16-23 right inner, 24-31 right outer. Lots fill from the
// back and outer columns first, so no car drifts across a parked one.
namespace content::ParkingLayout {

inline const std::array<std::string, 9> order = {
    "4;20",
    "5;21;4;20;3;19",
    "6;22;5;21;4;20;3;19;2;18",
    "7;23;6;22;5;21;4;20;3;19;2;18;1;17",
    "7;23;6;22;5;21;4;20;3;19;2;18;1;17;0;16",
    "12;28;11;27;7;23;6;22;5;21;4;20;3;19;2;18;1;17;0;16",
    "13;29;12;28;11;27;10;26;7;23;6;22;5;21;4;20;3;19;2;18;1;17;0;16",
    "14;30;13;29;12;28;11;27;10;26;9;25;7;23;6;22;5;21;4;20;3;19;2;18;1;17;0;16",
    "15;31;14;30;13;29;12;28;11;27;10;26;9;25;8;24;7;23;6;22;5;21;4;20;3;19;2;18;1;17;0;16",
};

// Places of the largest lot a level can have (the longest order).
inline int LargestLot() {
    std::ptrdiff_t most = 0;
    for (const std::string& places : order)
        most = std::max(most, std::count(places.begin(), places.end(), ';') + 1);
    return static_cast<int>(most);
}

inline constexpr std::array<float, 9> circleScale = {0.46f, 0.55f, 0.69f, 0.84f, 0.86f, 0.9f, 0.93f, 0.96f, 1.0f};

} // namespace content::ParkingLayout
