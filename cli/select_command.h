// Choosing the pump from the command line: select prints the best pumps for
// a well, graph --select draws them in one picture, sheet writes a one-page
// PDF datasheet of the best one (or of one case).
#pragma once

namespace meridun {

// True for the commands handled here: select, sheet, and graph --select.
bool isSelectionCommand(int argc, char** argv);

// Runs one of them; the exit status (0, 2 for a usage error, 3 when a file,
// row or pump was refused or nothing could be chosen). Whether standard
// output took it all is the command line's to check, once for every command.
int runSelectionCommand(int argc, char** argv);

}  // namespace meridun
