#include "files/NewFile.hpp"
#include "platform/ErrorText.hpp"
#include "platform/ExclusiveCreate.hpp"
#include "platform/WriteAll.hpp"

#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace ostrovik::files {

namespace {

constexpr int kMaxSameSecond = 99;

/// @p wanted with "_<n>" before its extension; the name itself for 1.
std::filesystem::path numbered(const std::filesystem::path& wanted, int n)
{
    if (n == 1)
        return wanted;
    std::filesystem::path path = wanted;
    path.replace_filename(wanted.stem().string() + "_" + std::to_string(n) + wanted.extension().string());
    return path;
}

} // namespace

NewFile::NewFile(std::filesystem::path path, int fd) : path_(std::move(path)), fd_(fd)
{
    struct stat st {};
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0) {
        device_ = static_cast<std::uint64_t>(st.st_dev);
        inode_ = static_cast<std::uint64_t>(st.st_ino);
    }
}

NewFile::~NewFile()
{
    close();
}

NewFile::NewFile(NewFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(std::exchange(other.fd_, -1)), device_(other.device_), inode_(other.inode_)
{
    other.path_.clear();
}

NewFile& NewFile::operator=(NewFile&& other) noexcept
{
    if (this != &other) {
        close();
        path_ = std::move(other.path_);
        other.path_.clear();
        fd_ = std::exchange(other.fd_, -1);
        device_ = other.device_;
        inode_ = other.inode_;
    }
    return *this;
}

int NewFile::takeFd()
{
    return std::exchange(fd_, -1);
}

void NewFile::close()
{
    if (fd_ >= 0)
        ::close(fd_);
    fd_ = -1;
}

void NewFile::remove()
{
    close();
    struct stat st {};
    if (!path_.empty() && ::lstat(path_.c_str(), &st) == 0 && static_cast<std::uint64_t>(st.st_dev) == device_ &&
        static_cast<std::uint64_t>(st.st_ino) == inode_)
        ::unlink(path_.c_str());
    path_.clear();
}

NewFiles createNewFiles(const std::vector<std::filesystem::path>& wanted)
{
    NewFiles made;
    int number = 1;
    for (std::size_t i = 0; i < wanted.size(); ++i) {
        // The first name's number is the set's; a later name moves on past
        // it only where a file stands under it already.
        const int from = number;
        int tried = from;
        platform::CreatedFile created = platform::createExclusive(
            [&](int attempt) {
                tried = from + attempt;
                return numbered(wanted[i], tried).string();
            },
            kMaxSameSecond);
        if (!created.ok()) {
            made.error = created.error;
            made.failed = created.path;
            // Whatever was made goes: the set is whole or not made at all.
            for (NewFile& f : made.files)
                f.remove();
            made.files.clear();
            return made;
        }
        if (i == 0)
            number = tried;
        made.files.emplace_back(created.path, created.fd);
    }
    return made;
}

std::string writeNewFile(const std::filesystem::path& wanted, std::span<const std::uint8_t> bytes,
                         std::string_view what)
{
    NewFiles made = createNewFiles({wanted});
    if (made.error != 0)
        throw std::runtime_error("Cannot create the " + std::string(what) + " " + made.failed.string() + ": " +
                                 platform::errorText(made.error));
    NewFile& file = made.files.front();
    const int fd = file.takeFd();
    int err = platform::writeAll(fd, std::as_bytes(bytes));
    if (::close(fd) != 0 && err == 0)
        err = errno;
    if (err != 0) {
        const std::string path = file.path().string();
        file.remove();
        throw std::runtime_error("Cannot write the " + std::string(what) + " " + path + ": " + platform::errorText(err));
    }
    return file.path().string();
}

} // namespace ostrovik::files
