#include "engine/what_if_changes.h"

#include "engine/calc_messages.h"
#include "engine/calculate_results.h"
#include "engine/operating_point.h"
#include "engine/what_if_rules.h"
#include "platform/console.h"
#include "shell/screen_kit.h"
#include "shell/text_convert.h"

namespace meridun {

namespace {

void hideCursor() { console::setCursorShape(console::CursorShape::hidden); }

void confirm(WorkingSet& ws, const StatusText& confirmation) { showReply(ws, confirmation.text); }

}  // namespace

int16_t changeStages(WorkingSet& ws) {
    if (!askForValue(ws, formatStatus("Enter the new number of stages (%d)> ", ws.stages).text,
                     "Number of stages has not been changed...")) {
        return 0;
    }
    ws.stages = usableStages(textToInteger(ws.inputBuffer));
    confirm(ws, formatStatus("%d stages are now present...", ws.stages));
    return 0;
}

int16_t changeRpm(WorkingSet& ws) {
    if (!askForValue(ws, formatStatus("Enter the new motor RPM (%1.1f)> ", ws.rpm).text,
                     "Motor speed has not been changed...")) {
        return 0;
    }
    const double rpm = textToReal(ws.inputBuffer);
    // Refused as the curve entry refuses it: a speed of 0 or below would be
    // calculated, printed and saved as a pump that runs backwards.
    if (!(rpm >= lowestRpm)) {
        hideCursor();
        showStatusAndWait(ws.colorScheme.messageColor, rpmBelowLowestMessage);
        return 1;
    }
    ws.rpm = rpm;
    confirm(ws, formatStatus("New motor speed is %1.1f RPM...", ws.rpm));
    return 0;
}

int16_t changeOutletPressure(WorkingSet& ws) {
    if (!askForValue(ws, formatStatus("Enter the new outlet pressure in psi (%1.1f)> ", ws.wellData.outletPressure).text,
                     "Pressure has not been changed...")) {
        return 0;
    }
    ws.wellData.outletPressure = textToReal(ws.inputBuffer);
    confirm(ws, formatStatus("New outlet pressure = %1.1f psi...", ws.wellData.outletPressure));
    return 0;
}

int16_t changeFlowRate(WorkingSet& ws) {
    if (!askForValue(ws, formatStatus("Enter the new flow rate in GPM (%1.1f)> ", ws.results.flowRate).text,
                     "Flow rate has not been changed...")) {
        return 0;
    }
    switch (setFlowRate(ws, textToReal(ws.inputBuffer))) {
    case FlowChange::accepted: break;
    case FlowChange::outOfRange:
        showStatus(ws.colorScheme.messageColor, flowOutOfRangeMessage);
        hideCursor();
        return 1;
    case FlowChange::badData:
        showStatus(ws.colorScheme.messageColor, calcOutcomeMessage(CalcOutcome::badData));
        hideCursor();
        return 1;
    }
    confirm(ws, formatStatus("New flow rate is %1.1f GPM...", ws.results.flowRate));
    return 0;
}

void optimizeEfficiency(WorkingSet& ws) {
    switch (optimizeOutletPressure(ws, showCalculating)) {
    case Optimization::done:
        showStatus(ws.colorScheme.outline,
                   formatStatus("Flow is set for maximum efficiency (%1.1f GPM)...", ws.results.bestEfficiencyFlow)
                       .text);
        break;
    case Optimization::badData:
        showStatus(ws.colorScheme.messageColor, calcOutcomeMessage(CalcOutcome::badData));
        break;
    }
    console::moveCursor(1, 1);
}

}  // namespace meridun
