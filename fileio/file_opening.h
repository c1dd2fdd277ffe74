#pragma once

// Opening a file over POSIX as DOS opens one. The open never waits: a FIFO without a writer, or
// a device that does not answer, would hold it for good. Only a regular file is read (a
// directory, a FIFO or a device given for the presentation is refused as DOS refuses what it
// cannot open); a regular file or a character device (NUL, a terminal) is written. A create
// never writes through a symbolic link: a link planted at the name could lead anywhere the user
// may write, so it is refused with 5, as a file the user may not write is. Reading follows links.

#include <cstdint>
#include <string>

#include "fileio/descriptor.h"

namespace fileio {

enum class OpenMode {
    read,               // an existing file, for reading only
    create_read_write,  // created or emptied, for reading and writing
    create_write,       // created or emptied, for writing
};

struct OpenedFile {
    Descriptor descriptor;  // open when code is 0
    std::uint8_t code = 0;  // the DOS result code
};

// A create that would lead to the file `spared` has open (under its own name, through a hard link or
// in another letter case) is refused with 5 and leaves that file as it is.
OpenedFile open_file(const std::string& name, OpenMode mode, const Descriptor* spared = nullptr);

}  // namespace fileio
