#include "platform/WholeFile.hpp"
#include "platform/ErrorText.hpp"
#include "platform/ExclusiveCreate.hpp"
#include "platform/FileFaults.hpp"
#include "platform/LinkTarget.hpp"
#include "platform/WriteAll.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrovik::platform {

namespace {

namespace fs = std::filesystem;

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
    int error = writeAll(fd, bytes);
    if (error == 0)
        error = writeFaultFor(path);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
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
    const bool exists = ::stat(target.path.c_str(), &st) == 0;
    // A FIFO with a reader takes only what its pipe holds before a
    // non-blocking write gives up: refused before a byte goes.
    if (exists && S_ISFIFO(st.st_mode)) {
        result.reason = kFifoRefused;
        return result;
    }
    if (exists && !S_ISREG(st.st_mode))
        return writeDirectly(target.path, bytes);

    const CreatedFile temporary =
        createUniqueSibling(fs::path(target.path).parent_path(), ".tmp-", runnable ? 0777 : 0666);
    if (!temporary.ok()) {
        result.reason = errorText(temporary.error);
        return result;
    }
    const int fd = temporary.fd;
    result.created = true;
    // An old file keeps its permission bits.
    if (exists)
        ::fchmod(fd, st.st_mode & 07777);
    int error = writeAll(fd, bytes);
    if (error == 0)
        error = writeFaultFor(path);
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.path.c_str(), target.path.c_str()) != 0)
        error = errno;
    if (error != 0) {
        ::unlink(temporary.path.c_str());
        result.reason = errorText(error);
        return result;
    }
    result.ok = true;
    return result;
}

} // namespace ostrovik::platform
