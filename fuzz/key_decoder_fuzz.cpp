// Fuzz target for the key decoder and the terminal's replies. The input is
// a run of reads, each a gap byte, a length byte and that many bytes. The
// same reads must give the same codes however each is cut into smaller
// reads and whether or not the program woke at every deadline between them;
// after a silence nothing is pending; the code queue never holds more than
// it can; an extended key always comes whole; and replies count only for
// questions that were asked.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz/support/fuzz_entry.h"
#include "platform/terminal/key_decoder.h"
#include "platform/terminal/renderer.h"
#include "platform/terminal/terminal_replies.h"

namespace {

// Gaps around the timeouts that matter: none, a slow link's, the Escape's,
// the sequence's, and a long silence.
constexpr int64_t gapsMs[] = {0, 0, 1, 30, 60, 99, 100, 120, 250, 499, 500, 501, 1000, 2000};
constexpr int64_t silenceMs = 10000;

struct Read {
    int64_t atMs;
    const uint8_t* bytes;
    std::size_t count;
    bool drainAfter;
};

std::vector<Read> readsOf(const uint8_t* data, std::size_t size) {
    std::vector<Read> reads;
    int64_t atMs = 0;
    std::size_t i = 1;
    while (i + 2 <= size) {
        atMs += gapsMs[data[i] % (sizeof gapsMs / sizeof gapsMs[0])];
        const bool drainAfter = (data[i] & 0x80) == 0;
        std::size_t count = data[i + 1];
        i += 2;
        if (count > size - i) count = size - i;
        reads.push_back({atMs, data + i, count, drainAfter});
        i += count;
    }
    return reads;
}

struct Outcome {
    std::vector<int> codes;
    terminal::TerminalTraits traits;
    // The queue filled up: what it then drops depends on when the program
    // woke, so the codes are not compared.
    bool queueFilled = false;
};

void drainInto(terminal::KeyDecoder& d, Outcome& out) {
    if (d.codeCount > terminal::decodedCapacity) __builtin_trap();
    if (d.codeCount + 1 >= terminal::decodedCapacity) out.queueFilled = true;
    while (terminal::hasCode(d)) out.codes.push_back(terminal::takeCode(d));
}

// cutSeed 0: each read whole and no wake-ups; otherwise reads cut where a
// simple generator says, and the decoder advanced at each deadline.
Outcome run(const std::vector<Read>& reads, bool asked, uint32_t cutSeed) {
    terminal::KeyDecoder d;
    if (asked) terminal::expectReplies(d, terminal::graphicsProbe(true));
    Outcome out;
    int64_t clockMs = 0;
    uint32_t random = cutSeed;
    for (const Read& r : reads) {
        if (cutSeed != 0) {
            for (int waitMs = terminal::msUntilTimeout(d, clockMs);
                 waitMs != terminal::noTimeout && clockMs + waitMs < r.atMs;
                 waitMs = terminal::msUntilTimeout(d, clockMs)) {
                clockMs += waitMs;
                terminal::advanceTime(d, clockMs);
            }
        }
        clockMs = r.atMs;
        std::size_t done = 0;
        while (done < r.count) {
            std::size_t piece = r.count - done;
            if (cutSeed != 0) {
                random = random * 1103515245u + 12345u;
                piece = 1 + (random >> 16) % piece;
            }
            terminal::feed(d, r.bytes + done, piece, r.atMs);
            done += piece;
        }
        if (r.drainAfter) drainInto(d, out);
    }
    terminal::advanceTime(d, clockMs + silenceMs);
    if (terminal::msUntilTimeout(d, clockMs + silenceMs) != terminal::noTimeout) __builtin_trap();
    if (d.state != terminal::DecodeState::ground) __builtin_trap();
    drainInto(d, out);
    out.traits = d.traits;
    return out;
}

void checkCodes(const std::vector<int>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] < 0 || codes[i] > 255) __builtin_trap();
        if (codes[i] == 0 && ++i == codes.size()) __builtin_trap();  // a prefix with no second code
    }
}

void checkTraits(const terminal::TerminalTraits& t) {
    for (char c : t.version) {
        if (c < ' ' || c > '~') __builtin_trap();
    }
    if (t.sixelMaxSize && (t.sixelMaxSize->width <= 0 || t.sixelMaxSize->height <= 0)) __builtin_trap();
    if (t.windowPixelWidth < 0 || t.windowPixelHeight < 0 || t.cellPixelWidth < 0 || t.cellPixelHeight < 0) {
        __builtin_trap();
    }
    if (t.palette) {
        for (uint32_t rgb : *t.palette) {
            if (rgb > 0xFFFFFF) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<Read> reads = readsOf(data, size);
    const uint32_t cutSeed = 1u + data[0];

    const Outcome asked = run(reads, true, 0);
    const Outcome cut = run(reads, true, cutSeed);
    const bool queueFilled = asked.queueFilled || cut.queueFilled;
    if ((!queueFilled && asked.codes != cut.codes) || !(asked.traits == cut.traits)) __builtin_trap();
    checkCodes(asked.codes);
    checkTraits(asked.traits);

    // Nothing asked: whatever comes, the terminal is as unknown as at first.
    const Outcome unasked = run(reads, false, cutSeed);
    if (!(unasked.traits == terminal::TerminalTraits{})) __builtin_trap();
    return 0;
}
