#include "settings/settings_file.h"

namespace meridun {

// Placeholders until the settings file arrives.
void loadSettings(WorkingSet&) {}
int16_t saveSettings(WorkingSet&) { return 1; }

}  // namespace meridun
