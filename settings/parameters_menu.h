// The operational parameters menu: accuracy, iteration limit, scan
// divisions, the defaults, the colour scheme menu and saving the settings.
#pragma once

#include <cstdint>

#include "shell/working_set.h"

namespace meridun {

// Runs until "Main menu" is chosen; returns 0.
int16_t parametersMenu(WorkingSet& ws);

}  // namespace meridun
