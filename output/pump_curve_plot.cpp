#include "output/pump_curve_plot.h"

namespace meridun {

// Placeholder until the plot arrives.
int16_t drawPumpCurve(WorkingSet&) { return 0; }

}  // namespace meridun
