#include "fileio/descriptor.h"

#include <unistd.h>
#include <cerrno>

namespace fileio {

int Descriptor::close() {
    if (descriptor_ < 0) return 0;
    const int result = ::close(std::exchange(descriptor_, -1));
    return result == 0 || errno == EINTR ? 0 : errno;
}

}  // namespace fileio
