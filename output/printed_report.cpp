#include "output/printed_report.h"

#include <cctype>
#include <cstdarg>
#include <cstring>
#include <string>
#include <string_view>

#include "engine/curve_fit.h"
#include "output/result_figures.h"
#include "platform/console/console.h"
#include "platform/text/format.h"
#include "shell/screen_kit.h"

namespace meridun {

namespace {

// Appends each formatted line; a report that could not fit is cut, never overrun.
struct Report {
    char* out;
    std::size_t size;
    std::size_t length = 0;
};

[[gnu::format(printf, 2, 3)]] void addLine(Report& report, const char* format, ...) {
    if (report.length + 1 >= report.size) return;
    std::va_list args;
    va_start(args, format);
    report.length += formatting::formatList(report.out + report.length, report.size - report.length, format, args);
    va_end(args);
}

constexpr std::string_view cutMark = "...";

bool startsWithIgnoringCase(std::string_view text, std::string_view start) {
    if (text.size() < start.size()) return false;
    for (std::size_t i = 0; i < start.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != start[i]) return false;
    }
    return true;
}

// The spooler's reason in the room the fixed text leaves. One that fits is
// shown as it stands. Otherwise the command's own name and a leading
// "Error -", which the fixed text already says, go first; then what is still
// too long is cut after its last whole word and marked as cut.
std::string readableReason(std::string_view reason, std::size_t room) {
    for (const std::string_view redundant : {"lp: ", "error - ", "error: "}) {
        if (reason.size() > room && startsWithIgnoringCase(reason, redundant)) reason.remove_prefix(redundant.size());
    }
    if (reason.size() <= room) return std::string(reason);
    if (room <= cutMark.size()) return std::string(reason.substr(0, room));
    std::string_view kept = reason.substr(0, room - cutMark.size());
    // Cut inside a word: back to the space before it, if there is one.
    if (reason[kept.size()] != ' ') {
        const std::size_t space = kept.rfind(' ');
        if (space != std::string_view::npos && space > 0) kept = kept.substr(0, space);
    }
    while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
    return std::string(kept) + std::string(cutMark);
}

}  // namespace

std::size_t formatReport(const WorkingSet& ws, char* out, std::size_t size) {
    if (size == 0) return 0;
    out[0] = '\0';
    const WellData& well = ws.wellData;
    const ConvertedCurve curve = convertCurve(ws);
    Report report{out, size};
    addLine(report, "RESULTS\n\r");
    addLine(report, "%d pump curve points\n\r", ws.pumpCurve.pointCount);
    for (int i = 0; i < curve.pointCount; ++i) {
        addLine(report, "H%2d = %7.2f, Q%2d = %7.2f", i + 1, curve.head[i], i + 1, curve.flow[i]);
        addLine(report, "\n\r");
    }
    addLine(report, "%d stages, %6.1f RPM\n\r", ws.stages, ws.rpm);
    addLine(report, "Specific Capacity    =  %7.2f GPM/ft\n\r", well.specificCapacity);
    addLine(report, "Standing Water Level =  %7.2f feet\n\r", well.standingWaterLevel);
    addLine(report, "Outlet Pressure      =  %7.2f psi\n\r", well.outletPressure);
    addLine(report, "Pumping Water Level  =  %7.2f feet\n\r", ws.results.pumpingWaterLevel);
    addLine(report, "Total Dynamic Head   =  %7.2f feet\n\r", evalHead(ws.curveFit, ws.results.flowRate));
    addLine(report, "Flow Rate            = %8.1f GPM\n\n\r", ws.results.flowRate);
    return report.length;
}

const char* printTitle(const WorkingSet& ws) { return ws.caseName[0] != '\0' ? ws.caseName : "MERIDUN results"; }

int16_t printResults(const WorkingSet& ws, Spooler spooler) {
    static char report[reportBufferSize];
    const std::size_t length = formatReport(ws, report, sizeof report);
    const ColorScheme& colors = ws.colorScheme;
    // A spooler may take its time: the user sees why no key is taken meanwhile.
    showStatus(colors.messageColor, "Printing...");
    console::presentNow();
    const printer::SpoolResult spooled = spooler(report, length, printTitle(ws));
    if (!spooled.taken) {
        showStatusColouredFirst(colors.messageColor, "Print error, check printer and redo...");
        if (spooled.errorText[0] != '\0') {
            // A space, then the reason, short of the last column, where a glyph would scroll the screen.
            const std::size_t room = static_cast<std::size_t>(console::screenColumns - console::cursorColumn() - 1);
            console::writeText((" " + readableReason(spooled.errorText, room)).c_str());
        }
        console::setTextColor(colors.outline);
        return 1;
    }
    showStatus(colors.outline, "Results have been sent to printer...");
    return 0;
}

}  // namespace meridun
