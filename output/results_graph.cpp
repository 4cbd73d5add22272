#include "output/results_graph.h"

namespace meridun {

// Graphics cannot start until the graphs arrive.
int16_t drawResultsGraph(const WorkingSet&) { return 1; }

}  // namespace meridun
