// The case worked through for the data entry screens and the case file: four
// points at 2 stages and 3450 RPM, specific capacity 15, water level 80,
// outlet pressure 40, and the 119 bytes it saves as.
#pragma once

#include <string>

#include "engine/worked_example.h"

namespace harness {

using meridun::test::workedExampleCurve;

inline meridun::WorkingSet workedExample() {
    return meridun::test::makeCase(workedExampleCurve, meridun::test::workedExampleWell);
}

inline const std::string workedExampleBytes =
    "4\r\n\r"
    " 250.00    0.00\r\n\r"
    " 240.00  100.00\r\n\r"
    " 210.00  200.00\r\n\r"
    " 150.00  300.00\r\n\r"
    "2\r\n\r"
    "3450.0\r\n\r"
    "  15.00\r\n\r"
    "  80.00\r\n\r"
    "  40.00\r\n\r";

// The same case with the efficiency block after it: 0, 50, 60 and 40 %.
inline const std::string efficiencyBlockBytes =
    "efficiency\r\n\r"
    "  0.00\r\n\r"
    " 50.00\r\n\r"
    " 60.00\r\n\r"
    " 40.00\r\n\r";

inline meridun::WorkingSet workedExampleWithEfficiency() {
    meridun::WorkingSet ws = workedExample();
    ws.pumpEfficiency.pointCount = 4;
    const double percent[] = {0.0, 50.0, 60.0, 40.0};
    for (int i = 0; i < 4; ++i) ws.pumpEfficiency.percent[i] = percent[i];
    return ws;
}

}  // namespace harness
