// The short plain-text report of the current case, printed through the
// system's spooler.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/os/printer.h"
#include "shell/working_set.h"

namespace meridun {

// Twenty point lines and nine others, with room for values far wider than their fields.
inline constexpr std::size_t reportBufferSize = 16384;

// The report's bytes exactly as they are printed, lines ended by "\n\r";
// returns the length. Whatever the WorkingSet holds now is reported.
std::size_t formatReport(const WorkingSet& ws, char* out, std::size_t size);

// Where the report goes: the system's spooler in the program, a stand-in in tests.
using Spooler = printer::SpoolResult (*)(const char* bytes, std::size_t count, const char* title);

// The print job's title: the case's file name, else "MERIDUN results".
const char* printTitle(const WorkingSet& ws);

// 0 when the spooler took the report, 1 with the print error on the status line.
// "Printing..." stands on the status line while the spooler has it.
int16_t printResults(const WorkingSet& ws, Spooler spooler = printer::sendToSpooler);

}  // namespace meridun
