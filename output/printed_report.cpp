#include "output/printed_report.h"

#include <cstdarg>
#include <cstring>

#include "engine/curve_fit.h"
#include "output/result_figures.h"
#include "platform/text/format.h"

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

}  // namespace meridun
