#include "platform/IniFile.hpp"
#include "platform/ErrorText.hpp"
#include "platform/FileFaults.hpp"
#include "platform/LinkTarget.hpp"
#include "platform/RegularFile.hpp"
#include "platform/ReplaceFile.hpp"

#include <cstdint>
#include <string>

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
    if (const int refused = openFaultFor(link.path, true)) {
        return IniStatus::failure(errorText(refused));
    }
    const FileWrite written = replaceRegularFile(link.path, document.bytes());
    if (!written.ok) {
        return IniStatus::failure(written.reason);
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
