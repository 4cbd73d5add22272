#include "files/case_file.h"

#include <cmath>

#include "files/efficiency_block.h"
#include "platform/files.h"
#include "platform/format.h"
#include "shell/text_convert.h"

namespace meridun {

namespace {

constexpr int16_t fewestPoints = 4;

// The next value's token, or the reason there is none.
CaseReadStatus nextToken(std::FILE* stream, char (&token)[caseTokenSize]) {
    switch (files::readToken(stream, token, sizeof token)) {
    case files::TokenStatus::found: return CaseReadStatus::read;
    case files::TokenStatus::tooLong: return CaseReadStatus::tokenTooLong;
    case files::TokenStatus::none: break;
    }
    return std::ferror(stream) ? CaseReadStatus::readError : CaseReadStatus::endedEarly;
}

CaseReadStatus readValues(std::FILE* stream, CaseRecord& record) {
    char token[caseTokenSize];
    CaseReadStatus status = nextToken(stream, token);
    if (status == CaseReadStatus::endedEarly) return CaseReadStatus::noToken;
    if (status != CaseReadStatus::read) return status;
    const int16_t count = textToInteger(token);
    if (count < fewestPoints || count > maxCurvePoints) return CaseReadStatus::badPointCount;

    PumpCurve& curve = record.pumpCurve;
    curve.pointCount = count;
    for (int i = 0; i < count; ++i) {
        if ((status = nextToken(stream, token)) != CaseReadStatus::read) return status;
        curve.head[i] = textToReal(token);
        if ((status = nextToken(stream, token)) != CaseReadStatus::read) return status;
        curve.flow[i] = textToReal(token);
    }
    if ((status = nextToken(stream, token)) != CaseReadStatus::read) return status;
    curve.curveStages = textToInteger(token);
    if ((status = nextToken(stream, token)) != CaseReadStatus::read) return status;
    curve.curveRpm = textToReal(token);
    double* well[] = {&record.wellData.specificCapacity, &record.wellData.standingWaterLevel,
                      &record.wellData.outletPressure};
    for (double* value : well) {
        if ((status = nextToken(stream, token)) != CaseReadStatus::read) return status;
        *value = textToReal(token);
    }
    // Both are divisors wherever the curve is scaled.
    if (curve.curveStages < 1) return CaseReadStatus::stagesBelowOne;
    if (!(curve.curveRpm > 0.0) || !std::isfinite(curve.curveRpm)) return CaseReadStatus::rpmNotUsable;
    return CaseReadStatus::read;
}

// A value the file cannot hold as a number is written as the 0 that reading
// it back would give.
double writable(double value) { return std::isfinite(value) ? value : 0.0; }

}  // namespace

CaseReadStatus readCase(std::FILE* stream, CaseRecord& record) {
    CaseReadStatus status = readValues(stream, record);
    if (status == CaseReadStatus::read) status = readEfficiencyBlock(stream, record);
    // A failing stream can end a token early; what was read is not the file.
    if (status != CaseReadStatus::readError && std::ferror(stream)) return CaseReadStatus::readError;
    return status;
}

CaseReadStatus readCaseFile(const char* path, CaseRecord& record) {
    std::FILE* stream = std::fopen(path, "rb");
    if (stream == nullptr) return CaseReadStatus::cannotOpen;
    const CaseReadStatus status = readCase(stream, record);
    std::fclose(stream);
    return status;
}

void takeCase(WorkingSet& ws, const CaseRecord& record) {
    const PumpCurve& from = record.pumpCurve;
    PumpCurve& curve = ws.pumpCurve;
    curve.pointCount = from.pointCount;
    for (int i = 0; i < from.pointCount; ++i) {
        curve.head[i] = from.head[i];
        curve.flow[i] = from.flow[i];
    }
    curve.curveStages = from.curveStages;
    ws.stages = from.curveStages;
    curve.curveRpm = from.curveRpm;
    ws.rpm = from.curveRpm;
    ws.wellData = record.wellData;
    ws.pumpEfficiency = record.pumpEfficiency;
}

std::string formatCase(const WorkingSet& ws) {
    const PumpCurve& curve = ws.pumpCurve;
    const double curveStages = curve.curveStages;
    const double stages = ws.stages;
    const double rpm = ws.rpm;
    const double curveRpm = curve.curveRpm;
    // Until a curve has been entered whole its own stages and speed may be 0;
    // the points are then written as they stand.
    const bool scalable = curveStages >= 1.0 && curveRpm > 0.0 && std::isfinite(curveRpm);
    const int count = curve.pointCount < 0 ? 0 : curve.pointCount > maxCurvePoints ? maxCurvePoints : curve.pointCount;

    std::string out;
    files::appendDosFormat(out, "%d\n\r", curve.pointCount);
    for (int i = 0; i < count; ++i) {
        double head = curve.head[i];
        double flow = curve.flow[i];
        if (scalable) {
            const double scaledHead = ((head * (stages / curveStages)) * (rpm * rpm)) / (curveRpm * curveRpm);
            const double scaledFlow = (flow * rpm) / curveRpm;
            if (std::isfinite(scaledHead)) head = scaledHead;
            if (std::isfinite(scaledFlow)) flow = scaledFlow;
        }
        files::appendDosFormat(out, "%7.2f %7.2f\n\r", writable(head), writable(flow));
    }
    files::appendDosFormat(out, "%d\n\r", ws.stages);
    files::appendDosFormat(out, "%6.1f\n\r", writable(ws.rpm));
    files::appendDosFormat(out, "%7.2f\n\r", writable(ws.wellData.specificCapacity));
    files::appendDosFormat(out, "%7.2f\n\r", writable(ws.wellData.standingWaterLevel));
    files::appendDosFormat(out, "%7.2f\n\r", writable(ws.wellData.outletPressure));
    appendEfficiencyBlock(out, ws);
    return out;
}

}  // namespace meridun
