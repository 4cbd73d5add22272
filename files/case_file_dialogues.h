// Saving the current case under a typed name and retrieving one, each after
// the directory listing.
#pragma once

#include <cstdint>

#include "shell/working_set.h"

namespace meridun {

// 0 when the file was written; 1 when cancelled or the file cannot be written.
int16_t saveCase(WorkingSet& ws);

// 0 when a proper case was read, taken and shown; 1 when cancelled, the file
// cannot be read or is improper, with the case in memory left as it was.
int16_t retrieveCase(WorkingSet& ws);

}  // namespace meridun
