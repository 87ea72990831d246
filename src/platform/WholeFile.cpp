#include "platform/WholeFile.hpp"
#include "platform/ErrorText.hpp"
#include "platform/FileFaults.hpp"
#include "platform/LinkTarget.hpp"
#include "platform/WriteAll.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrovik::platform {

namespace {

/// Why a FIFO is not written to: a reader takes what the pipe holds, the
/// rest would wait on it or be cut off.
constexpr const char* kFifoRefused = "Is a FIFO, not a regular file";

FileWrite writeDirectly(const std::string& path, std::string_view bytes)
{
    FileWrite result;
    // Non-blocking, so that a pipe without a reader is refused at once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        result.reason = errorText(errno);
        return result;
    }
    // Judged as opened: a FIFO put under the name since it was looked at
    // gets no byte either.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISFIFO(st.st_mode)) {
        result.reason = S_ISFIFO(st.st_mode) ? kFifoRefused : errorText(errno);
        ::close(fd);
        return result;
    }
    result.created = true;
    if (const int error = writeAndClose(fd, bytes, path, Flush::No); error != 0)
        result.reason = errorText(error);
    else
        result.ok = true;
    return result;
}

} // namespace

FileWrite writeWholeFile(const std::string& path, std::string_view bytes, bool runnable)
{
    FileWrite result;
    if (const int refused = openFaultFor(path, true)) {
        result.reason = errorText(refused);
        return result;
    }
    const WriteTarget target = writeTargetOf(path);
    if (!target.refusal.empty()) {
        result.reason = target.refusal;
        return result;
    }
    struct stat st {};
    if (::stat(target.path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        // A FIFO with a reader takes only what its pipe holds before a
        // non-blocking write gives up: refused before a byte goes.
        if (S_ISFIFO(st.st_mode)) {
            result.reason = kFifoRefused;
            return result;
        }
        return writeDirectly(target.path, bytes);
    }
    return replaceRegularFile(target.path, bytes, runnable ? 0777 : 0666);
}

} // namespace ostrovik::platform
