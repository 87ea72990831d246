#include "platform/IniFile.hpp"
#include "platform/ErrorText.hpp"
#include "platform/ExclusiveCreate.hpp"
#include "platform/FileFaults.hpp"
#include "platform/LinkTarget.hpp"
#include "platform/RegularFile.hpp"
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

std::string tooLargeReason()
{
    return "the file is larger than " + std::to_string(kMaxIniFileBytes / 1024) + " KB";
}

IniRead readWholeFile(const std::filesystem::path& path)
{
    // Opened without waiting and judged as opened, so that a FIFO in the
    // file's place cannot hold the program up; a huge file costs nothing.
    FileRead file = readRegularFile(path.string(), kMaxIniFileBytes);
    IniRead read;
    switch (file.status) {
    case FileReadStatus::Ok:
        read.status = ReadStatus::Ok;
        read.bytes = std::move(file.bytes);
        break;
    case FileReadStatus::Missing:
        read.status = ReadStatus::Missing;
        break;
    case FileReadStatus::TooLarge:
    case FileReadStatus::Truncated:
        read.reason = tooLargeReason();
        break;
    case FileReadStatus::NotRegular:
    case FileReadStatus::Failed:
        read.reason = std::move(file.reason);
        break;
    }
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
