// The operational parameters menu: accuracy, iteration limit, scan
// divisions, the defaults, the colour scheme menu and saving the settings.
#pragma once

#include <cstdint>

#include "shell/working_set.h"

namespace meridun {

// Runs until "Main menu" is chosen; returns 0.
int16_t parametersMenu(WorkingSet& ws);

// The three dialogues on the status line; each returns 0. Values out of range
// are replaced, and the reply shows the value now in force.
int16_t setAccuracy(WorkingSet& ws);
int16_t setIterationLimit(WorkingSet& ws);
int16_t setScanDivisions(WorkingSet& ws);

}  // namespace meridun
