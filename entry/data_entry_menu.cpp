#include "entry/data_entry_menu.h"

namespace meridun {

// Placeholder until the data entry screens arrive: back to the main menu.
int16_t dataEntryMenu(WorkingSet&) { return 0; }

}  // namespace meridun
