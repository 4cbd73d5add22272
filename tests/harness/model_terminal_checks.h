// The model terminal in a test: bytes played into it, and what it shows
// compared with the virtual screen, each fault a test failure.
#pragma once

#include <string>

#include "platform/console/console.h"
#include "platform/terminal/renderer.h"
#include "tests/support/model_terminal.h"

namespace harness {

using terminal_model::ModelTerminal;

// Plays the bytes; a byte the model refuses fails the test.
void play(ModelTerminal& model, const std::string& bytes);

// Fails the test where the model does not show the screen as the eye would
// see it, naming the first few differences.
void expectShows(const ModelTerminal& model, const console::Screen& screen, terminal::ColorMode mode,
                 bool blinks = true);

}  // namespace harness
