// The case every figure of the result screens is checked by hand against:
// 4 points for 2 stages at 3450 RPM in a well of 15 GPM/ft, 80 ft, 40 psi.
// The cubic through the points is H = 250 - Q/30 - Q^2/2000 - Q^3/600000.
// Also the 119 bytes it saves as, for the data entry screens and the case
// file.
#pragma once

#include <string>

#include "tests/support/sample_curves.h"

namespace meridun::test {

inline constexpr SampleCurve workedExampleCurve = {
    "workedExample", 4, {0.0, 100.0, 200.0, 300.0}, {250.0, 240.0, 210.0, 150.0}, 2, 3450.0};
inline constexpr WellData workedExampleWell = {15.0, 80.0, 40.0};

}  // namespace meridun::test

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
