#include "platform/WholeFile.hpp"
#include "platform/ExclusiveCreate.hpp"
#include "platform/FileFaults.hpp"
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

/// As many links as the system follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

/// Why a FIFO is not written to: a reader takes what the pipe holds, the
/// rest would wait on it or be cut off.
constexpr const char* kFifoRefused = "Is a FIFO, not a regular file";

std::string errorText(int error)
{
    return std::system_category().message(error);
}

/// Where the bytes go: the name at the end of a chain of symbolic links,
/// or why nothing may be written.
struct WriteTarget {
    std::string path;
    std::string refusal; ///< empty when the bytes may go to path
};

/// Follows @p path through its symbolic links, each as the system reads it
/// (a relative one from the folder the link stands in), so that the rename
/// replaces the file at the end and keeps every link. A link that leads to
/// no file yet leads to a new one there, provided its folder exists.
WriteTarget followLinks(const std::string& path)
{
    fs::path at = path;
    int links = 0;
    std::error_code ec;
    while (fs::is_symlink(fs::symlink_status(at, ec))) {
        if (++links > kMaxLinks)
            return {path, errorText(ELOOP)};
        const fs::path next = fs::read_symlink(at, ec);
        if (ec)
            return {path, errorText(ec.value())};
        at = next.is_absolute() ? next : at.parent_path() / next;
    }
    if (links == 0)
        return {path, {}};
    struct stat st {};
    if (::lstat(at.c_str(), &st) != 0 && errno == ENOENT) {
        const fs::path folder = at.has_parent_path() ? at.parent_path() : fs::path(".");
        if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
            return {at.string(), "The link leads to " + at.string() + ", whose folder does not exist"};
    }
    return {at.string(), {}};
}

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
    const WriteTarget target = followLinks(path);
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
