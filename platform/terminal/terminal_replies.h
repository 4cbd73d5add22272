// The terminal's answers, told apart from keys. A reply counts only while
// the question it answers is open; one that comes unasked (typed, pasted, or
// forwarded late by a multiplexer) is swallowed and changes nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/terminal/key_decoder.h"

namespace terminal {

// The questions just sent: their replies count from now until answered.
void expectReplies(KeyDecoder& decoder, const OpenQueries& asked);

// A control sequence "CSI parameters final" (the parameters with their
// marker and intermediates): true when it is a reply form, never a key.
bool takeSequenceReply(KeyDecoder& decoder, std::string_view parameters, uint8_t final);

// The body of a control string opened by ESC and introducer (] for OSC,
// P for DCS, _ for APC) that ended properly.
void takeStringReply(KeyDecoder& decoder, uint8_t introducer, std::string_view body);

}  // namespace terminal
