// The options of the system curve, the motor, the energy and the units, read
// from the command line into the sizing's inputs, in the units asked for.
#pragma once

#include <string>

#include "sizing/sizing.h"
#include "sizing/units.h"

namespace meridun {

struct SizingOptions {
    SizingInputs inputs;
    UnitSystem units = UnitSystem::us;
    bool hoursGiven = false;
    bool priceGiven = false;
};

enum class OptionRead {
    notMine,  // not an option of these
    read,     // taken, with its value when it has one
    bad,      // the reason in error
};

// Reads argv[i] (and its value, argv[i + 1], counted in used) when it is one
// of these options. Lengths and diameters are converted once every option is
// in, by finishSizingOptions, since --units may come after them.
OptionRead readSizingOption(int argc, char** argv, int i, SizingOptions& options, int& used, std::string& error);

// Converts what was read in the chosen units to the program's US units.
void finishSizingOptions(SizingOptions& options);

// Whole-argument numbers, finite, as every option takes them.
bool parseNumber(const char* text, double& value);

}  // namespace meridun
