#include "platform/WriteAll.hpp"
#include "platform/FileFaults.hpp"

#include <cerrno>
#include <unistd.h>

namespace ostrovik::platform {

int writeAll(int fd, std::span<const std::byte> bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return 0;
}

int writeAndClose(int fd, std::string_view bytes, const std::string& path, Flush flush)
{
    int error = writeAll(fd, bytes);
    if (error == 0)
        error = writeFaultFor(path);
    // Without the flush, a power cut soon after the rename can leave the
    // new name on an empty file.
    if (error == 0 && flush == Flush::ToDisk)
        error = ::fsync(fd) != 0 ? errno : flushFaultFor(path);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    return error;
}

} // namespace ostrovik::platform
