// What the pump curve plot says when the curve cannot be fitted, here with
// no console so that the command line says the same words without the screen.
#pragma once

namespace meridun {

inline constexpr char curveFitErrorMessage[] = "Error forming pump curve, press a key to continue...";

}  // namespace meridun
