// Every pump of the catalogues and case files named on the command line, in
// the program's US units, one at a time; each problem named on standard
// error with its file and line.
#pragma once

#include <functional>
#include <vector>

#include "selection/selection.h"

namespace meridun {

// Gives each proper pump to take, in file order; false when any file, row
// or pump was refused (the rest are still read).
bool forEachPump(const std::vector<const char*>& paths, const std::function<void(const SelectionPump&)>& take);

}  // namespace meridun
