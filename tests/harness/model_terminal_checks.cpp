#include "tests/harness/model_terminal_checks.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace harness {

void play(ModelTerminal& model, const std::string& bytes) {
    std::string fault;
    if (!terminal_model::replay(model, bytes.data(), bytes.size(), fault)) ADD_FAILURE() << "the model terminal refused: " << fault;
}

void expectShows(const ModelTerminal& model, const console::Screen& screen, terminal::ColorMode mode, bool blinks) {
    const std::vector<std::string> found = terminal_model::differences(model, screen, mode, blinks);
    for (std::size_t i = 0; i < found.size() && i < 5; ++i) ADD_FAILURE() << found[i];
    if (found.size() > 5) ADD_FAILURE() << found.size() - 5 << " more differences";
}

}  // namespace harness
