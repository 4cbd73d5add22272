// Any bytes as a case file: a proper case or a refusal, never a crash; a
// proper case saves to bytes that hold only numbers and read back, its
// efficiency block with it.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "files/case_file_format.h"
#include "fuzz/support/fuzz_entry.h"
#include "platform/os/files.h"

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

meridun::CaseReadStatus readBytes(const char* bytes, std::size_t size, meridun::CaseRecord& record) {
    std::FILE* stream = os::openBytes(bytes, size);
    check(stream != nullptr);
    const meridun::CaseReadStatus status = meridun::readCase(stream, record);
    std::fclose(stream);
    return status;
}

bool allFinite(const meridun::CaseRecord& record) {
    const meridun::PumpCurve& curve = record.pumpCurve;
    for (int i = 0; i < curve.pointCount; ++i) {
        if (!std::isfinite(curve.head[i]) || !std::isfinite(curve.flow[i])) return false;
    }
    const meridun::WellData& well = record.wellData;
    return std::isfinite(well.specificCapacity) && std::isfinite(well.standingWaterLevel) &&
           std::isfinite(well.outletPressure);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    meridun::CaseRecord record;
    if (readBytes(reinterpret_cast<const char*>(data), size, record) != meridun::CaseReadStatus::read) return 0;

    const meridun::PumpCurve& curve = record.pumpCurve;
    check(curve.pointCount >= meridun::fewestCurvePoints && curve.pointCount <= meridun::maxCurvePoints);
    check(curve.curveStages >= 1);
    check(curve.curveRpm > 0.0 && std::isfinite(curve.curveRpm));
    const meridun::PumpEfficiency& efficiency = record.pumpEfficiency;
    check(efficiency.pointCount == 0 || efficiency.pointCount == curve.pointCount);
    for (int i = 0; i < efficiency.pointCount; ++i) check(meridun::efficiencyIsUsable(efficiency.percent[i]));

    meridun::WorkingSet ws;
    meridun::setStartUpValues(ws);
    meridun::takeCase(ws, record);
    const std::string saved = meridun::formatCase(ws);
    check(saved.find("nan") == std::string::npos && saved.find("inf") == std::string::npos);

    // Read back, the same case, unless a value is too wide for a token or the
    // speed rounds to 0.0 at one decimal.
    meridun::CaseRecord again;
    const meridun::CaseReadStatus status = readBytes(saved.data(), saved.size(), again);
    if (status == meridun::CaseReadStatus::read) {
        check(again.pumpCurve.pointCount == curve.pointCount);
        check(again.pumpCurve.curveStages == curve.curveStages);
        check(again.pumpEfficiency.pointCount == efficiency.pointCount);
        // What reads back is the case held, unless the file gave a value that
        // overflowed (1e999), which a save cannot write: only then is it refused.
        check(meridun::readsBackAsHeld(ws, saved) == allFinite(record));
    } else {
        check(!meridun::readsBackAsHeld(ws, saved));
        check(status == meridun::CaseReadStatus::tokenTooLong ||
              (status == meridun::CaseReadStatus::rpmNotUsable && curve.curveRpm < 0.05));
    }
    return 0;
}
