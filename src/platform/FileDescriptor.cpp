#include "platform/FileDescriptor.hpp"

#include <unistd.h>

namespace ostrovik::platform {

void FileDescriptor::reset()
{
    if (fd_ >= 0)
        ::close(std::exchange(fd_, -1));
}

} // namespace ostrovik::platform
