#include "platform/ReplaceFile.hpp"
#include "platform/ErrorText.hpp"
#include "platform/ExclusiveCreate.hpp"
#include "platform/RegularFile.hpp"
#include "platform/WriteAll.hpp"

#include <cerrno>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrovik::platform {

namespace {

/// Why the user may not write the old file @p path of permission bits
/// @p mode, as an error number; 0 when they may. A file without any write
/// bit is kept even from the superuser, whom the system lets write anything.
int writeRefusal(const std::string& path, mode_t mode)
{
    if ((mode & 0222) == 0)
        return EACCES;
    return ::access(path.c_str(), W_OK) == 0 ? 0 : errno;
}

} // namespace

FileWrite replaceRegularFile(const std::string& target, std::string_view bytes, unsigned newMode)
{
    FileWrite result;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        result.reason = notRegularReason(old.st_mode);
        return result;
    }
    if (const int refused = exists ? writeRefusal(target, old.st_mode) : 0) {
        result.reason = errorText(refused);
        return result;
    }
    const CreatedFile temporary =
        createUniqueSibling(std::filesystem::path(target).parent_path(), ".tmp-", newMode);
    if (!temporary.ok()) {
        result.reason = errorText(temporary.error);
        return result;
    }
    result.created = true;
    if (exists)
        ::fchmod(temporary.fd, old.st_mode & 07777);
    int error = writeAndClose(temporary.fd, bytes, target, Flush::ToDisk);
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
