#include "output/printed_report.h"

#include <cstring>

#include "engine/curve_fit.h"
#include "output/result_figures.h"
#include "platform/console.h"
#include "platform/format.h"
#include "shell/screen_kit.h"

namespace meridun {

namespace {

// Appends each formatted line; a report that could not fit is cut, never overrun.
struct Report {
    char* out;
    std::size_t size;
    std::size_t length = 0;

    template <typename... Args>
    void line(const char* format, const Args&... args) {
        if (length + 1 >= size) return;
        length += console::formatInto(out + length, size - length, format, args...);
    }
};

}  // namespace

std::size_t formatReport(const WorkingSet& ws, char* out, std::size_t size) {
    if (size == 0) return 0;
    out[0] = '\0';
    const WellData& well = ws.wellData;
    const ConvertedCurve curve = convertCurve(ws);
    Report report{out, size};
    report.line("RESULTS\n\r");
    report.line("%d pump curve points\n\r", ws.pumpCurve.pointCount);
    for (int i = 0; i < curve.pointCount; ++i) {
        report.line("H%2d = %7.2f, Q%2d = %7.2f", i + 1, curve.head[i], i + 1, curve.flow[i]);
        report.line("\n\r");
    }
    report.line("%d stages, %6.1f RPM\n\r", ws.stages, ws.rpm);
    report.line("Specific Capacity    =  %7.2f GPM/ft\n\r", well.specificCapacity);
    report.line("Standing Water Level =  %7.2f feet\n\r", well.standingWaterLevel);
    report.line("Outlet Pressure      =  %7.2f psi\n\r", well.outletPressure);
    report.line("Pumping Water Level  =  %7.2f feet\n\r", ws.results.pumpingWaterLevel);
    report.line("Total Dynamic Head   =  %7.2f feet\n\r", evalHead(ws.curveFit, ws.results.flowRate));
    report.line("Flow Rate            = %8.1f GPM\n\n\r", ws.results.flowRate);
    return report.length;
}

int16_t printResults(const WorkingSet& ws, Spooler spooler) {
    static char report[reportBufferSize];
    const std::size_t length = formatReport(ws, report, sizeof report);
    const printer::SpoolResult spooled = spooler(report, length);
    const ColorScheme& colors = ws.colorScheme;
    if (!spooled.taken) {
        console::moveCursor(1, statusRow);
        console::setTextColor(colors.messageColor);
        console::clearToEndOfLine();
        console::writeText("Print error, check printer and redo...");
        // What the spooler said, cut short of the last column so the screen cannot scroll.
        if (spooled.errorText[0] != '\0') {
            char detail[console::screenColumns];
            const std::size_t room = static_cast<std::size_t>(console::screenColumns - console::cursorColumn() + 1);
            console::formatInto(detail, room, " %s", spooled.errorText);
            console::writeText(detail);
        }
        console::setTextColor(colors.outline);
        return 1;
    }
    showStatus(colors.outline, "Results have been sent to printer...");
    return 0;
}

}  // namespace meridun
