#include "shell/command_line.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "cli/select_command.h"
#include "cli/sizing_options.h"
#include "cli/sizing_report.h"
#include "engine/calculate_results.h"
#include "engine/what_if_changes.h"
#include "engine/curve_fit.h"
#include "engine/hp_scan.h"
#include "engine/operating_point.h"
#include "engine/what_if_rules.h"
#include "files/case_file.h"
#include "output/graph_screen.h"
#include "output/pump_curve_plot.h"
#include "output/result_figures.h"
#include "output/results_graph.h"
#include "platform/png_file.h"
#include "settings/settings_file.h"

namespace meridun {

namespace {

constexpr char versionText[] = "meridun 0.1\n";
constexpr char usageText[] =
    "usage: meridun\n"
    "       meridun report [--csv] [--stages N] [--rpm R] [--pressure PSI] [--flow GPM] [--optimize] CASE...\n"
    "       meridun compare --well SC,SWL,PSI CASE...\n"
    "       meridun graph CASE -o FILE.png [--size WxH] [--curve]\n"
    "       meridun select --well SC,SWL,PSI --need GPM [options] CATALOGUE...  (meridun select --help)\n"
    "       meridun --help | --version\n";

std::string usageLines() { return std::string(usageText) + sizingUsageText; }

constexpr char readErrorMessage[] = "Error reading file...";
constexpr char improperMessage[] = "Improper data file...";
constexpr char cannotWriteMessage[] = "Error, cannot write to file...";
constexpr char fitErrorMessage[] = "Error forming pump curve, press a key to continue...";

constexpr int defaultPictureWidth = 640;
constexpr int defaultPictureHeight = 480;
constexpr int smallestPicture = 16;
constexpr int largestPicture = 8192;
constexpr double fullOutputPercent = 100.0;

struct WhatIfs {
    bool changeStages = false;
    int16_t stages = 0;
    bool changeRpm = false;
    double rpm = 0.0;
    bool changePressure = false;
    double outletPressure = 0.0;
    bool changeFlow = false;
    double flowRate = 0.0;
    bool optimize = false;
};

struct Options {
    bool csv = false;
    WhatIfs whatIfs;
    bool haveWell = false;
    WellData well;
    const char* pictureFile = nullptr;
    int pictureWidth = defaultPictureWidth;
    int pictureHeight = defaultPictureHeight;
    bool curvePlot = false;
    SizingOptions sizing;
    std::vector<const char*> cases;
};

// A whole argument as one finite number, or false.
bool parseReal(const char* text, double& value) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return *end == '\0' && errno == 0 && std::isfinite(value);
}

bool parseStages(const char* text, int16_t& value) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    const long number = std::strtol(text, &end, 10);
    if (*end != '\0' || errno != 0 || number < INT16_MIN || number > INT16_MAX) return false;
    value = static_cast<int16_t>(number);
    return true;
}

bool parseWell(const char* text, WellData& well) {
    if (text == nullptr) return false;
    const std::string_view all(text);
    const std::size_t first = all.find(',');
    const std::size_t second = first == std::string_view::npos ? first : all.find(',', first + 1);
    if (second == std::string_view::npos) return false;
    const std::string parts[] = {std::string(all.substr(0, first)), std::string(all.substr(first + 1, second - first - 1)),
                                 std::string(all.substr(second + 1))};
    return parseReal(parts[0].c_str(), well.specificCapacity) && parseReal(parts[1].c_str(), well.standingWaterLevel) &&
           parseReal(parts[2].c_str(), well.outletPressure);
}

bool parseSize(const char* text, int& width, int& height) {
    if (text == nullptr) return false;
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0') return false;
    if (w < smallestPicture || h < smallestPicture || w > largestPicture || h > largestPicture) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

int usageError(const char* why) {
    std::fprintf(stderr, "meridun: %s\n%s", why, usageLines().c_str());
    return commandUsageError;
}

enum class Command { report, compare, graph };

// Options and case names in any order; "--" ends the options.
bool parseArguments(Command command, int argc, char** argv, Options& options, std::string& error) {
    bool optionsEnded = false;
    for (int i = 2; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            options.cases.push_back(argv[i]);
            continue;
        }
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        bool takesValue = true;
        bool ok = true;
        if (arg == "--") {
            optionsEnded = true;
            takesValue = false;
        } else if (command == Command::report && arg == "--csv") {
            options.csv = true;
            takesValue = false;
        } else if (command == Command::report && arg == "--optimize") {
            options.whatIfs.optimize = true;
            takesValue = false;
        } else if (command == Command::report && arg == "--stages") {
            ok = options.whatIfs.changeStages = parseStages(value, options.whatIfs.stages);
        } else if (command == Command::report && arg == "--rpm") {
            ok = options.whatIfs.changeRpm = parseReal(value, options.whatIfs.rpm);
        } else if (command == Command::report && arg == "--pressure") {
            ok = options.whatIfs.changePressure = parseReal(value, options.whatIfs.outletPressure);
        } else if (command == Command::report && arg == "--flow") {
            ok = options.whatIfs.changeFlow = parseReal(value, options.whatIfs.flowRate);
        } else if (command == Command::compare && arg == "--well") {
            ok = options.haveWell = parseWell(value, options.well);
        } else if (command == Command::graph && arg == "-o") {
            options.pictureFile = value;
            ok = value != nullptr && *value != '\0';
        } else if (command == Command::graph && arg == "--size") {
            ok = parseSize(value, options.pictureWidth, options.pictureHeight);
        } else if (command == Command::graph && arg == "--curve") {
            options.curvePlot = true;
            takesValue = false;
        } else if (const OptionTaken taken = takeSizingOption(arg, value, command != Command::graph, options.sizing);
                   taken != OptionTaken::notSizing) {
            ok = taken != OptionTaken::badValue;
            takesValue = taken != OptionTaken::flag;
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
        if (!ok) {
            error = value == nullptr ? std::string(arg) + " needs a value" : "bad value for " + std::string(arg) + ": " + value;
            return false;
        }
        if (takesValue) ++i;
    }
    if (options.cases.empty()) {
        error = "no case file given";
        return false;
    }
    if (options.csv && options.sizing.json) {
        error = "--csv and --json cannot go together";
        return false;
    }
    finishSizingOptions(options.sizing, options.whatIfs.outletPressure, options.whatIfs.flowRate, options.well);
    if (command == Command::compare && !options.haveWell) {
        error = "compare needs --well SC,SWL,PSI";
        return false;
    }
    if (command == Command::graph && (options.pictureFile == nullptr || options.cases.size() != 1)) {
        error = "graph needs one case file and -o FILE.png";
        return false;
    }
    return true;
}

// Start-up values, then "pump.ini" of the current directory, as at start-up.
WorkingSet settingsInForce() {
    WorkingSet ws;
    setStartUpValues(ws);
    loadSettings(ws);
    return ws;
}

void reportFailure(const char* path, const char* message) { std::fprintf(stderr, "%s: %s\n", path, message); }

// The case as the interactive retrieve takes it, or the reason it was refused.
const char* loadCase(const char* path, WorkingSet& ws) {
    CaseRecord record;
    switch (readCaseFile(path, record)) {
    case CaseReadStatus::read: break;
    case CaseReadStatus::cannotOpen:
    case CaseReadStatus::readError: return readErrorMessage;
    default: return improperMessage;
    }
    takeCase(ws, record);
    ws.curveMissing = 0;
    ws.wellDataMissing = 0;
    return nullptr;
}

// The what-ifs in the calculation menu's order; the reason when one fails.
const char* applyWhatIfs(WorkingSet& ws, const WhatIfs& whatIfs, const SizingOptions& sizing) {
    if (whatIfs.changeStages) ws.stages = usableStages(whatIfs.stages);
    if (whatIfs.changeRpm) ws.rpm = whatIfs.rpm;
    if (whatIfs.changePressure) ws.wellData.outletPressure = whatIfs.outletPressure;
    if (whatIfs.changeFlow) {
        // On screen the change uses the fit of the last calculation; a fresh
        // case has none, so the pump is fitted as it now stands.
        if (fitPumpCurve(ws) != fitDone) return calcOutcomeMessage(CalcOutcome::badData);
        switch (setFlowRate(ws, whatIfs.flowRate)) {
        case FlowChange::accepted: pressureForSystemFlow(ws, sizing, whatIfs.flowRate); break;
        case FlowChange::outOfRange: return flowOutOfRangeMessage;
        case FlowChange::badData: return calcOutcomeMessage(CalcOutcome::badData);
        }
    }
    if (whatIfs.optimize) {
        if (optimizeOutletPressure(ws) != Optimization::done) return calcOutcomeMessage(CalcOutcome::badData);
        pressureForSystemFlow(ws, sizing, ws.results.bestEfficiencyFlow);
    }
    return nullptr;
}

struct Evaluation {
    const char* path = nullptr;
    WorkingSet ws;
    ResultFigures figures;
    Sizing sizing;
    std::string failure;
};

// Reads, changes and calculates one case; false with the reason on standard error.
bool evaluate(const char* path, const WorkingSet& settings, const WhatIfs& whatIfs, const WellData* well,
              const SizingOptions& sizing, Evaluation& out) {
    out.path = path;
    out.ws = settings;
    const char* failure = loadCase(path, out.ws);
    if (failure == nullptr && well != nullptr) out.ws.wellData = *well;
    if (failure == nullptr) failure = applyWhatIfs(out.ws, whatIfs, sizing);
    out.failure = failure == nullptr ? solveSizedCase(out.ws, sizing, out.sizing) : failure;
    if (!out.failure.empty()) {
        reportFailure(path, out.failure.c_str());
        return false;
    }
    out.figures = computeResultFigures(out.ws);
    return true;
}

std::string csvField(const char* text) {
    if (std::strpbrk(text, ",\"\r\n") == nullptr) return text;
    std::string quoted = "\"";
    for (const char* p = text; *p != '\0'; ++p) {
        if (*p == '"') quoted += '"';
        quoted += *p;
    }
    return quoted + "\"";
}

constexpr char csvHeader[] =
    "case,stages,rpm,total_dynamic_head_ft,outlet_pressure_psi,standing_water_level_ft,pumping_water_level_ft,"
    "specific_capacity_gpm_per_ft,flow_rate_gpm,hydraulic_hp,percent_of_max,c1,c2,c3,c4,in_range\n";

void printCsvRow(const Evaluation& e) {
    const WorkingSet& ws = e.ws;
    std::printf("%s,%d,%.1f,%.2f,%.2f,%.2f,%.2f,%.2f,%.1f,%.2f,%.2f,%.4e,%.4e,%.4e,%.4e,%s\n", csvField(e.path).c_str(),
                ws.stages, ws.rpm, e.figures.operatingHeadFeet, ws.wellData.outletPressure,
                ws.wellData.standingWaterLevel, ws.results.pumpingWaterLevel, ws.wellData.specificCapacity,
                ws.results.flowRate, e.figures.hydraulicHp, e.figures.percentOfMax, ws.curveFit.c1, ws.curveFit.c2,
                ws.curveFit.c3, ws.curveFit.c4, e.figures.outOfRange ? "no" : "yes");
}

void printReport(const Evaluation& e) {
    std::printf("%s\n", e.path);
    for (const FigureLine& line : tableFigureLines(e.ws, e.figures)) {
        std::fputs(line.text, stdout);
        std::fputc('\n', stdout);
    }
    if (e.figures.outOfRange) std::printf("%s\n", outOfRangeWarning);
}

// The sizing's own table, CSV and JSON once a sizing option asks for them
// or the case brings an efficiency; otherwise the report as it always was.
bool printSized(const Options& options, const Evaluation& e, bool& first) {
    const SizingOptions& sizing = options.sizing;
    if (sizing.json) {
        printSizedJson(e.path, e.ws, e.figures, e.sizing, sizing);
    } else if (options.csv && sizing.any) {
        printSizedCsvRow(e.path, e.ws, e.figures, e.sizing, sizing);
    } else if (!options.csv && (sizing.any || e.sizing.hasEfficiency)) {
        if (!first) std::fputc('\n', stdout);
        std::printf("%s\n", e.path);
        printSizedTable(e.ws, e.figures, e.sizing, sizing);
        if (e.figures.outOfRange) std::printf("%s\n", outOfRangeWarning);
    } else {
        return false;
    }
    first = false;
    return true;
}

int runReport(const Options& options) {
    const WorkingSet settings = settingsInForce();
    int status = commandsSolved;
    if (options.csv) {
        if (options.sizing.any) {
            printSizedCsvHeader(options.sizing);
        } else {
            std::fputs(csvHeader, stdout);
        }
    }
    bool first = true;
    Evaluation e;
    for (const char* path : options.cases) {
        if (!evaluate(path, settings, options.whatIfs, nullptr, options.sizing, e)) {
            if (options.sizing.json) printJsonFailure(path, e.failure);
            status = commandCaseFailed;
            continue;
        }
        if (printSized(options, e, first)) continue;
        if (options.csv) {
            printCsvRow(e);
        } else {
            if (!first) std::fputc('\n', stdout);
            printReport(e);
        }
        first = false;
    }
    return status;
}

// Nearest its best hydraulic output first, pumps in range before the rest.
bool runsCloser(const Evaluation& a, const Evaluation& b) {
    if (a.figures.outOfRange != b.figures.outOfRange) return !a.figures.outOfRange;
    return std::fabs(fullOutputPercent - a.figures.percentOfMax) < std::fabs(fullOutputPercent - b.figures.percentOfMax);
}

// The most efficient at its duty first, pumps in range before the rest.
bool runsMoreEfficiently(const Evaluation& a, const Evaluation& b) {
    if (a.figures.outOfRange != b.figures.outOfRange) return !a.figures.outOfRange;
    return a.sizing.power.dutyEfficiencyPercent > b.sizing.power.dutyEfficiencyPercent;
}

// Ranked by efficiency where every pump has one, and shown with the sizing's
// columns; false to leave the rows to the compare of old.
bool printSizedCompare(const Options& options, std::vector<Evaluation>& rows) {
    const bool everyEfficiency = !rows.empty() && std::all_of(rows.begin(), rows.end(), [](const Evaluation& e) {
        return e.sizing.hasEfficiency;
    });
    if (!options.sizing.any && !options.sizing.json && !everyEfficiency) return false;
    std::stable_sort(rows.begin(), rows.end(), everyEfficiency ? runsMoreEfficiently : runsCloser);
    if (!options.sizing.json) printSizedCompareHeader(options.sizing);
    for (const Evaluation& e : rows) {
        if (options.sizing.json) {
            printSizedJson(e.path, e.ws, e.figures, e.sizing, options.sizing);
        } else {
            printSizedCompareRow(e.path, e.ws, e.figures, e.sizing, options.sizing);
        }
    }
    return true;
}

int runCompare(const Options& options) {
    const WorkingSet settings = settingsInForce();
    int status = commandsSolved;
    std::vector<Evaluation> rows;
    for (const char* path : options.cases) {
        Evaluation e;
        if (evaluate(path, settings, WhatIfs{}, &options.well, options.sizing, e)) {
            rows.push_back(e);
        } else {
            if (options.sizing.json) printJsonFailure(path, e.failure);
            status = commandCaseFailed;
        }
    }
    if (printSizedCompare(options, rows)) return status;
    std::stable_sort(rows.begin(), rows.end(), runsCloser);
    std::printf("%-20s %6s %8s %9s %8s %8s %9s  %s\n", "case", "stages", "RPM", "flow GPM", "TDH ft", "bhp", "% of max",
                "range");
    for (const Evaluation& e : rows) {
        std::printf("%-20s %6d %8.1f %9.1f %8.2f %8.2f %9.2f  %s\n", e.path, e.ws.stages, e.ws.rpm, e.ws.results.flowRate,
                    e.figures.operatingHeadFeet, e.figures.hydraulicHp, e.figures.percentOfMax,
                    e.figures.outOfRange ? "out of range" : "in range");
    }
    return status;
}

int runGraph(const Options& options) {
    const char* path = options.cases.front();
    WorkingSet ws = settingsInForce();
    graphics::Framebuffer picture;
    if (options.curvePlot) {
        const char* failure = loadCase(path, ws);
        if (failure == nullptr && fitPumpCurve(ws) != fitDone) failure = fitErrorMessage;
        if (failure != nullptr) {
            reportFailure(path, failure);
            return commandCaseFailed;
        }
        scanHydraulicHp(ws);
        picture = drawGraphPicture(ws, pumpCurvePlotIn(options.sizing), options.pictureWidth, options.pictureHeight);
    } else {
        Evaluation e;
        if (!evaluate(path, ws, WhatIfs{}, nullptr, options.sizing, e)) return commandCaseFailed;
        picture = drawGraphPicture(e.ws, resultsGraphIn(options.sizing), options.pictureWidth, options.pictureHeight);
    }
    if (!graphics::writePngFile(options.pictureFile, picture)) {
        reportFailure(options.pictureFile, cannotWriteMessage);
        return commandCaseFailed;
    }
    return commandsSolved;
}

}  // namespace

bool isCommandLine(int argc, char** /*argv*/) { return argc > 1; }

int runCommandLine(int argc, char** argv) {
    const std::string_view word = argv[1];
    if (word == "--help" || word == "-h") {
        std::fputs(usageLines().c_str(), stdout);
        return commandsSolved;
    }
    if (word == "--version") {
        std::fputs(versionText, stdout);
        return commandsSolved;
    }
    if (isSelectionCommand(argc, argv)) return runSelectionCommand(argc, argv);
    Command command;
    if (word == "report") {
        command = Command::report;
    } else if (word == "compare") {
        command = Command::compare;
    } else if (word == "graph") {
        command = Command::graph;
    } else {
        return usageError(("unknown command " + std::string(word)).c_str());
    }
    Options options;
    std::string error;
    if (!parseArguments(command, argc, argv, options, error)) return usageError(error.c_str());
    int status = commandsSolved;
    switch (command) {
    case Command::report: status = runReport(options); break;
    case Command::compare: status = runCompare(options); break;
    case Command::graph: status = runGraph(options); break;
    }
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fputs("meridun: cannot write the output\n", stderr);
        return commandCaseFailed;
    }
    return status;
}

}  // namespace meridun
