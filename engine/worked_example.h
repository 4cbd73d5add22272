// The case every figure of the result screens is checked by hand against:
// 4 points for 2 stages at 3450 RPM in a well of 15 GPM/ft, 80 ft, 40 psi.
// The cubic through the points is H = 250 - Q/30 - Q^2/2000 - Q^3/600000.
#pragma once

#include "engine/sample_curves.h"

namespace meridun::test {

inline constexpr SampleCurve workedExampleCurve = {
    "workedExample", 4, {0.0, 100.0, 200.0, 300.0}, {250.0, 240.0, 210.0, 150.0}, 2, 3450.0};
inline constexpr WellData workedExampleWell = {15.0, 80.0, 40.0};

}  // namespace meridun::test
