#pragma once

// DOS file names ignore letter case; files copied from old disks often arrive in lower case.

#include <string>
#include <string_view>

namespace fileio {

// The name itself when such a file exists; otherwise the one entry of its directory whose name
// equals it ignoring ASCII case. With no such entry, or more than one, the name as given.
std::string existing_file_name(std::string_view name);

}  // namespace fileio
