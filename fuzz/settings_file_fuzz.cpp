// Fuzz target for the settings file reader: any bytes as "pump.ini" must load
// without reading or writing out of bounds, and whatever loads must save and
// load back the same (the accuracy aside, which a save rounds).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz/support/fuzz_entry.h"
#include "settings/settings_file.h"

namespace {

meridun::WorkingSet loadFrom(const uint8_t* data, std::size_t size) {
    meridun::WorkingSet ws;
    meridun::setStartUpValues(ws);
    std::FILE* file = std::tmpfile();
    if (file == nullptr) __builtin_trap();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) __builtin_trap();
    std::rewind(file);
    meridun::readSettings(file, ws);
    std::fclose(file);
    return ws;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const meridun::WorkingSet loaded = loadFrom(data, size);
    const meridun::CalcSettings& calc = loaded.calcSettings;
    if (std::memchr(calc.scanDivisions, '\0', sizeof calc.scanDivisions) == nullptr) __builtin_trap();

    const std::string bytes = meridun::settingsFileBytes(loaded);
    const meridun::WorkingSet again = loadFrom(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    const meridun::ColorScheme& a = loaded.colorScheme;
    const meridun::ColorScheme& b = again.colorScheme;
    if (a.background != b.background || a.outline != b.outline || a.foreground != b.foreground ||
        a.messageColor != b.messageColor || a.graphColor != b.graphColor || a.alarmColor != b.alarmColor) {
        __builtin_trap();
    }
    if (calc.iterationLimit != again.calcSettings.iterationLimit) __builtin_trap();
    // A token that starts with a zero byte holds no text, and no text is no token.
    if (calc.scanDivisions[0] != '\0' && std::strcmp(calc.scanDivisions, again.calcSettings.scanDivisions) != 0) {
        __builtin_trap();
    }
    return 0;
}
