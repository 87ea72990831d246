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

std::string errorText(int error)
{
    return std::system_category().message(error);
}

/// The file a write really replaces: through symbolic links to their
/// target, so that the rename keeps the link.
std::string resolvedTarget(const std::string& path)
{
    std::error_code ec;
    const auto status = std::filesystem::symlink_status(path, ec);
    if (ec || !std::filesystem::is_symlink(status))
        return path;
    const auto target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target.string();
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
    const std::string target = resolvedTarget(path);
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode))
        return writeDirectly(target, bytes);

    const CreatedFile temporary =
        createUniqueSibling(std::filesystem::path(target).parent_path(), ".tmp-", runnable ? 0777 : 0666);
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
    if (error == 0 && ::rename(temporary.path.c_str(), target.c_str()) != 0)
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
