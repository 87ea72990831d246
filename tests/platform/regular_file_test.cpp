#include "platform/FileFaults.hpp"
#include "platform/RegularFile.hpp"
#include "support/TempFolder.hpp"

#include <cerrno>
#include <gtest/gtest.h>
#include <iterator>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace ostrovik::platform;

namespace {

struct ReadCase {
    const char* what;
    std::string path;          // inside the folder unless absolute
    std::size_t maxBytes;
    WhenLonger whenLonger;
    FileReadStatus status;
    std::string bytes;
};

TEST(RegularFile, ReadsOnlyRegularFilesUpToTheBound)
{
    ostrovik::test::TempFolder folder("regular-file");
    folder.put("ten", "0123456789");
    folder.put("empty", "");
    std::filesystem::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);

    const std::vector<ReadCase> cases = {
        {"whole file within the bound", "ten", 10, WhenLonger::Refuse, FileReadStatus::Ok, "0123456789"},
        {"empty file", "empty", 10, WhenLonger::Refuse, FileReadStatus::Ok, ""},
        {"one byte too many is refused", "ten", 9, WhenLonger::Refuse, FileReadStatus::TooLarge, ""},
        {"one byte too many keeps the prefix", "ten", 9, WhenLonger::KeepPrefix, FileReadStatus::Truncated,
         "012345678"},
        {"missing", "none", 10, WhenLonger::Refuse, FileReadStatus::Missing, ""},
        {"folder", "folder", 10, WhenLonger::Refuse, FileReadStatus::NotRegular, ""},
        {"FIFO with no writer does not hang", "fifo", 10, WhenLonger::Refuse, FileReadStatus::NotRegular, ""},
        {"endless device", "/dev/zero", 1 << 20, WhenLonger::KeepPrefix, FileReadStatus::NotRegular, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = c.path.starts_with('/') ? c.path : (folder / c.path).string();
        const FileRead read = readRegularFile(path, c.maxBytes, c.whenLonger);
        EXPECT_EQ(read.status, c.status);
        EXPECT_EQ(read.bytes, c.bytes);
        EXPECT_EQ(read.reason.empty(), c.status == FileReadStatus::Ok);
    }
    EXPECT_EQ(readRegularFile((folder / "folder").string(), 10).reason, "Is a directory");
}

TEST(RegularFile, StreamsOnlyRegularFilesUpToTheBound)
{
    ostrovik::test::TempFolder folder("regular-file");
    std::string big(200'000, 'x');
    big[150'000] = '\0';
    folder.put("big", big);
    std::filesystem::create_directory(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    struct Case {
        const char* what;
        std::string path;
        std::uint64_t maxBytes;
        FileReadStatus status;
        std::size_t handed; // bytes the stream gives, the file's first ones
    };
    std::vector<Case> cases = {
        {"read in pieces, every byte up to the bound", "big", big.size(), FileReadStatus::Ok, big.size()},
        {"a byte more than the bound is refused by its size", "big", big.size() - 1, FileReadStatus::TooLarge, 0},
        {"a file that says it is empty and holds more", "/proc/self/maps", 64, FileReadStatus::TooLarge, 64},
        {"missing", "none", 1 << 20, FileReadStatus::Missing, 0},
        {"folder", "folder", 1 << 20, FileReadStatus::NotRegular, 0},
        {"FIFO with no writer does not hang", "fifo", 1 << 20, FileReadStatus::NotRegular, 0},
        {"endless device", "/dev/zero", 1 << 20, FileReadStatus::NotRegular, 0},
    };
    // Endless and read only in whole records, where the system lets us read it.
    if (const int fd = ::open("/proc/self/pagemap", O_RDONLY | O_CLOEXEC); fd >= 0) {
        ::close(fd);
        cases.push_back({"a file that says it is empty and gives without end", "/proc/self/pagemap", 100'000,
                         FileReadStatus::TooLarge, 100'000});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegularFileBuf file(c.path.starts_with('/') ? c.path : (folder / c.path).string(), c.maxBytes);
        const std::string bytes((std::istreambuf_iterator<char>(&file)), std::istreambuf_iterator<char>());
        EXPECT_EQ(file.status(), c.status);
        EXPECT_EQ(bytes.size(), c.handed);
        if (c.path == "big") {
            EXPECT_TRUE(bytes == big.substr(0, c.handed));
        }
        EXPECT_EQ(file.reason().empty(), c.status == FileReadStatus::Ok);
    }
    ScopedOpenFault fault([](const std::string&, bool) { return EACCES; });
    RegularFileBuf refused((folder / "big").string(), big.size());
    EXPECT_EQ(refused.status(), FileReadStatus::Failed);
    EXPECT_EQ(refused.reason(), "Permission denied");
}

TEST(RegularFile, ObeysTheInjectedOpenFault)
{
    ostrovik::test::TempFolder folder("regular-file");
    const auto path = folder.put("ten", "0123456789").string();
    ScopedOpenFault fault([](const std::string&, bool) { return EACCES; });
    const FileRead read = readRegularFile(path, 100);
    EXPECT_EQ(read.status, FileReadStatus::Failed);
    EXPECT_EQ(read.reason, "Permission denied");
}

} // namespace
