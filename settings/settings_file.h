// "pump.ini" in the current directory: the six colours and the three
// calculation settings, kept from one run to the next.
#pragma once

#include <cstdint>

#include "shell/working_set.h"

namespace meridun {

inline constexpr char settingsFileName[] = "pump.ini";

// Replaces the settings and colours with the file's values; a missing file
// leaves the start-up values and reports nothing.
void loadSettings(WorkingSet& ws);

// 0 when the file was written, 1 when it could not be (reported on screen).
int16_t saveSettings(WorkingSet& ws);

}  // namespace meridun
