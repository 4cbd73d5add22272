#include "tests/harness/required_tool.h"

#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace harness {

bool toolInstalled(const std::string& tool) {
    const char* path = std::getenv("PATH");
    if (path == nullptr) return false;
    std::string_view rest(path);
    while (true) {
        const std::size_t colon = rest.find(':');
        const std::filesystem::path folder(rest.substr(0, colon));
        std::error_code error;
        const auto status = std::filesystem::status(folder / tool, error);
        const auto executable = std::filesystem::perms::owner_exec | std::filesystem::perms::group_exec |
                                std::filesystem::perms::others_exec;
        if (!error && std::filesystem::is_regular_file(status) &&
            (status.permissions() & executable) != std::filesystem::perms::none) {
            return true;
        }
        if (colon == std::string_view::npos) return false;
        rest.remove_prefix(colon + 1);
    }
}

bool skipIsFailure() {
    const char* value = std::getenv("MERIDUN_SKIP_IS_FAILURE");
    return value != nullptr && std::string_view(value) == "1";
}

std::string missingToolText(const std::string& tool, const std::string& package) {
    std::string text = "needs " + tool + " (Debian package " + package + ")";
    if (skipIsFailure()) text += "; MERIDUN_SKIP_IS_FAILURE=1 allows no skip";
    return text;
}

}  // namespace harness
