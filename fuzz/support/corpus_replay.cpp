// Plays every file of the folders given through a fuzz target's entry, as
// libFuzzer would with no new inputs. A target's check traps; an empty or
// missing folder is a failure too, since it would test nothing.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/support/fuzz_entry.h"

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        int played = 0;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator(argv[i], error)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            const std::string bytes{std::istreambuf_iterator<char>(in), {}};
            LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
            ++played;
        }
        if (played == 0) {
            std::fprintf(stderr, "%s: no inputs to play\n", argv[i]);
            return 1;
        }
        std::printf("%s: %d inputs played\n", argv[i], played);
    }
    return argc > 1 ? 0 : 1;
}
