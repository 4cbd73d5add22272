#include "settings/parameters_menu.h"

namespace meridun {

// Placeholder until the settings screens arrive: back to the main menu.
int16_t parametersMenu(WorkingSet&) { return 0; }

}  // namespace meridun
