#include "platform/LinkTarget.hpp"
#include "platform/ErrorText.hpp"

#include <cerrno>
#include <filesystem>
#include <system_error>
#include <sys/stat.h>

namespace ostrovik::platform {

namespace {

namespace fs = std::filesystem;

/// As many links as the system follows before it gives up (ELOOP).
constexpr int kMaxLinks = 40;

} // namespace

WriteTarget writeTargetOf(const std::string& path)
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

} // namespace ostrovik::platform
