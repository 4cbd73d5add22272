#include "cli/sizing_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <vector>

namespace meridun {

namespace {

constexpr double fullPercent = 100.0;
constexpr double hoursInAYear = 8784.0;  // a leap year's

std::string badValue(std::string_view option, const char* value, const char* why) {
    return "bad value for " + std::string(option) + ": " + value + " (" + why + ")";
}

// LENGTH,DIAMETER[,C]
bool parsePipe(const char* text, Pipe& pipe) {
    std::vector<std::string> parts(1);
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == ',') {
            parts.emplace_back();
        } else {
            parts.back() += *p;
        }
    }
    if (parts.size() < 2 || parts.size() > 3) return false;
    pipe.hazenWilliamsC = defaultHazenWilliamsC;
    return parseNumber(parts[0].c_str(), pipe.lengthFeet) && parseNumber(parts[1].c_str(), pipe.diameterInches) &&
           (parts.size() == 2 || parseNumber(parts[2].c_str(), pipe.hazenWilliamsC));
}

}  // namespace

bool parseNumber(const char* text, double& value) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return *end == '\0' && errno == 0 && std::isfinite(value);
}

OptionRead readSizingOption(int argc, char** argv, int i, SizingOptions& options, int& used, std::string& error) {
    const std::string_view option(argv[i]);
    static constexpr const char* names[] = {"--lift",  "--pipe",  "--fittings", "--service-factor", "--motor-efficiency",
                                            "--hours", "--price", "--units"};
    bool known = false;
    for (const char* name : names) known = known || option == name;
    if (!known) return OptionRead::notMine;
    used = 1;
    const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
    if (value == nullptr) {
        error = std::string(option) + " needs a value";
        return OptionRead::bad;
    }
    SizingInputs& in = options.inputs;
    double number = 0.0;
    if (option == "--units") {
        if (std::strcmp(value, "us") == 0) {
            options.units = UnitSystem::us;
        } else if (std::strcmp(value, "si") == 0) {
            options.units = UnitSystem::si;
        } else {
            error = badValue(option, value, "us or si");
            return OptionRead::bad;
        }
    } else if (option == "--pipe") {
        Pipe pipe;
        if (!parsePipe(value, pipe)) {
            error = badValue(option, value, "LENGTH,DIAMETER[,C]");
            return OptionRead::bad;
        }
        if (!pipeIsUsable(pipe)) {
            error = badValue(option, value, "a length from 0, a diameter and a C above 0");
            return OptionRead::bad;
        }
        if (!addPipe(in.system, pipe)) {
            error = "too many pipes: at most " + std::to_string(maxPipes);
            return OptionRead::bad;
        }
    } else if (!parseNumber(value, number)) {
        error = badValue(option, value, "a number");
        return OptionRead::bad;
    } else if (option == "--lift") {
        in.system.liftFeet = number;
        in.system.given = true;
    } else if (option == "--fittings") {
        if (number < 0.0) {
            error = badValue(option, value, "a length from 0");
            return OptionRead::bad;
        }
        in.system.fittingsFeet = number;
        in.system.given = true;
    } else if (option == "--service-factor") {
        if (!(number >= 1.0)) {
            error = badValue(option, value, "a factor from 1");
            return OptionRead::bad;
        }
        in.serviceFactor = number;
    } else if (option == "--motor-efficiency") {
        if (!(number > 0.0 && number <= fullPercent)) {
            error = badValue(option, value, "a percentage above 0, up to 100");
            return OptionRead::bad;
        }
        in.motorEfficiencyPercent = number;
    } else if (option == "--hours") {
        if (!(number >= 0.0 && number <= hoursInAYear)) {
            error = badValue(option, value, "hours from 0 to 8784 a year");
            return OptionRead::bad;
        }
        in.hoursPerYear = number;
        options.hoursGiven = true;
    } else if (option == "--price") {
        if (number < 0.0) {
            error = badValue(option, value, "a price from 0");
            return OptionRead::bad;
        }
        in.pricePerKwh = number;
        options.priceGiven = true;
    }
    used = 2;
    return OptionRead::read;
}

void finishSizingOptions(SizingOptions& options) {
    SystemCurve& system = options.inputs.system;
    const UnitSystem units = options.units;
    system.liftFeet = toUs(units, Quantity::length, system.liftFeet);
    system.fittingsFeet = toUs(units, Quantity::length, system.fittingsFeet);
    for (int i = 0; i < system.pipeCount; ++i) {
        system.pipes[i].lengthFeet = toUs(units, Quantity::length, system.pipes[i].lengthFeet);
        system.pipes[i].diameterInches = toUs(units, Quantity::diameter, system.pipes[i].diameterInches);
    }
}

}  // namespace meridun
