// The files a user can pick from: the directory search behind the listing
// shown before a case file name is asked for.
#pragma once

#include <string>
#include <vector>

namespace os {

// The names of the regular files in a directory (a symbolic link counts as
// the file it names), hidden ones (a name starting with ".") left out, sorted
// by byte order, since the order of a directory itself means nothing. A
// directory that cannot be read gives no names.
std::vector<std::string> listRegularFiles(const char* directory);

}  // namespace os
