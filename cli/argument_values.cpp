#include "cli/argument_values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

namespace meridun {

bool parseReal(const char* text, double& value) {
    if (text == nullptr || *text == '\0') return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text, &end);
    return *end == '\0' && errno == 0 && std::isfinite(value);
}

bool parseWell(const char* text, WellData& well) {
    const std::string_view all(text);
    const std::size_t first = all.find(',');
    const std::size_t second = first == std::string_view::npos ? first : all.find(',', first + 1);
    if (second == std::string_view::npos) return false;
    const std::string parts[] = {std::string(all.substr(0, first)), std::string(all.substr(first + 1, second - first - 1)),
                                 std::string(all.substr(second + 1))};
    return parseReal(parts[0].c_str(), well.specificCapacity) && parseReal(parts[1].c_str(), well.standingWaterLevel) &&
           parseReal(parts[2].c_str(), well.outletPressure);
}

bool parseSize(const char* text, int smallest, int largest, int& width, int& height) {
    char* end = nullptr;
    const long w = std::strtol(text, &end, 10);
    if (end == text || (*end != 'x' && *end != 'X')) return false;
    const char* rest = end + 1;
    const long h = std::strtol(rest, &end, 10);
    if (end == rest || *end != '\0') return false;
    if (w < smallest || h < smallest || w > largest || h > largest) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace meridun
