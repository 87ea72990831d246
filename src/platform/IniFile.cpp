#include "platform/IniFile.hpp"
#include "platform/ExclusiveCreate.hpp"
#include "platform/FileFaults.hpp"
#include "platform/LinkTarget.hpp"
#include "platform/WriteAll.hpp"

#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrovik::platform {

namespace {

enum class ReadStatus { Ok, Missing, Failed };

/// What readWholeFile() found.
struct IniRead {
    ReadStatus status = ReadStatus::Failed;
    std::string bytes;
    std::string reason; ///< why it Failed, in words
};

std::string errorText(int error)
{
    return std::system_category().message(error);
}

std::string tooLargeReason()
{
    return "the file is larger than " + std::to_string(kMaxIniFileBytes / 1024) + " KB";
}

IniRead readWholeFile(const std::filesystem::path& path)
{
    IniRead read;
    const auto fail = [&read](std::string reason) {
        read.status = ReadStatus::Failed;
        read.reason = std::move(reason);
        read.bytes.clear();
        return read;
    };
    // Non-blocking, so that a FIFO in the file's place cannot hold the program up.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) {
            read.status = ReadStatus::Missing;
            return read;
        }
        return fail(errorText(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail(S_ISDIR(st.st_mode) ? errorText(EISDIR) : std::string("not a regular file"));
    }
    // The size is known before a byte is read: a huge file costs nothing.
    if (static_cast<std::uint64_t>(st.st_size) > kMaxIniFileBytes) {
        ::close(fd);
        return fail(tooLargeReason());
    }
    std::string& out = read.bytes;
    // One allocation: the bytes are appended without moving the ones before.
    out.reserve(static_cast<std::size_t>(st.st_size) + 1);
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            const int error = errno;
            ::close(fd);
            return fail(errorText(error));
        }
        if (n == 0) {
            break;
        }
        out.append(buffer, static_cast<std::size_t>(n));
        if (out.size() > kMaxIniFileBytes) { // it grew while being read
            ::close(fd);
            return fail(tooLargeReason());
        }
    }
    ::close(fd);
    read.status = ReadStatus::Ok;
    return read;
}

} // namespace

std::string IniFile::readIni(std::string_view section, std::string_view key,
                             std::string_view defaultValue) const
{
    const IniRead read = readWholeFile(path_);
    if (read.status != ReadStatus::Ok) {
        return std::string(defaultValue);
    }
    return IniDocument::find(read.bytes, section, key).value_or(std::string(defaultValue));
}

IniStatus IniFile::load(IniDocument& document) const
{
    const IniRead read = readWholeFile(path_);
    switch (read.status) {
    case ReadStatus::Ok:
        document = IniDocument(read.bytes);
        return {};
    case ReadStatus::Missing:
        document = IniDocument();
        return {};
    case ReadStatus::Failed:
        break;
    }
    return IniStatus::failure(read.reason);
}

IniStatus IniFile::writeIni(std::string_view section, std::string_view key, std::string_view value) const
{
    const IniRead read = readWholeFile(path_);
    if (read.status == ReadStatus::Failed) {
        // Writing now would replace a file we could not read: keep it.
        return IniStatus::failure(read.reason);
    }
    IniDocument document(read.bytes);
    if (IniStatus set = document.set(section, key, value); !set) {
        return set;
    }
    if (read.status == ReadStatus::Ok && document.bytes() == read.bytes) {
        return {};
    }
    return save(document);
}

IniStatus IniFile::save(const IniDocument& document) const
{
    const WriteTarget link = writeTargetOf(path_.string());
    if (!link.refusal.empty()) {
        return IniStatus::failure(link.refusal);
    }
    const std::filesystem::path target = link.path;

    // The rename would replace a file the user may not write, or one marked
    // read-only even for the superuser: such a file is left alone.
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists) {
        int denied = 0;
        if ((old.st_mode & 0222) == 0) {
            denied = EACCES;
        } else if (::access(target.c_str(), W_OK) != 0) {
            denied = errno;
        }
        if (denied != 0) {
            return IniStatus::failure(errorText(denied));
        }
    }
    if (const int refused = openFaultFor(target.string(), true)) {
        return IniStatus::failure(errorText(refused));
    }
    const CreatedFile temp = createUniqueSibling(target.parent_path(), ".tmp-");
    if (!temp.ok()) {
        return IniStatus::failure(errorText(temp.error));
    }
    const int fd = temp.fd;
    if (exists) {
        // Keep the permissions the file had; the new one gets them before it is visible.
        ::fchmod(fd, old.st_mode & 07777);
    }
    const std::string bytes = document.bytes();
    int error = writeAll(fd, bytes);
    if (error == 0 && ::fsync(fd) != 0) {
        error = errno;
    }
    bool ok = error == 0;
    if (::close(fd) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temp.path.c_str(), target.c_str()) != 0) {
        ok = false;
        error = errno;
    }
    if (!ok) {
        ::unlink(temp.path.c_str());
        return IniStatus::failure(errorText(error));
    }
    return {};
}

std::string readIni(const std::filesystem::path& file, std::string_view section, std::string_view key,
                    std::string_view defaultValue)
{
    return IniFile(file).readIni(section, key, defaultValue);
}

IniStatus writeIni(const std::filesystem::path& file, std::string_view section, std::string_view key,
                   std::string_view value)
{
    return IniFile(file).writeIni(section, key, value);
}

} // namespace ostrovik::platform
