#include "engine/calculation_menu.h"

namespace meridun {

// Placeholder until the calculation screens arrive: back to the main menu.
int16_t calculationMenu(WorkingSet&) { return 0; }

}  // namespace meridun
