// The figures the results screens and the report derive from a calculation,
// computed once here so that every output shows the same numbers.
#pragma once

#include <cstdint>

#include "shell/working_set.h"

namespace meridun {

// The entered points at the current stages and speed; the entered ones stay.
struct ConvertedCurve {
    int16_t pointCount = 0;  // points held below, 0 to maxCurvePoints
    double head[maxCurvePoints] = {};  // feet
    double flow[maxCurvePoints] = {};  // GPM
};

ConvertedCurve convertCurve(const WorkingSet& ws);

struct ResultFigures {
    // Head of the fitted cubic at the operating flow: there it equals the
    // well's total dynamic head.
    double operatingHeadFeet = 0.0;
    double hydraulicHp = 0.0;
    // Of the best hydraulic output of the last scan; 0 when the scan found none.
    double percentOfMax = 0.0;
    // The operating flow lies beyond the end of the curve at the current speed.
    bool outOfRange = false;
    ConvertedCurve curve;
};

ResultFigures computeResultFigures(const WorkingSet& ws);

}  // namespace meridun
