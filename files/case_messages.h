// What a retrieve says of a file it cannot take, here with no console so
// that the command line says the same words without the dialogue.
#pragma once

namespace meridun {

inline constexpr char caseUnreadableMessage[] = "Error reading file...";
inline constexpr char caseImproperMessage[] = "Improper data file...";

}  // namespace meridun
