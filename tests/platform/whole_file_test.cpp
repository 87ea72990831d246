#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <sys/stat.h>

#include "platform/FileFaults.hpp"
#include "platform/RegularFile.hpp"
#include "platform/WholeFile.hpp"
#include "support/FifoOtherEnd.hpp"
#include "support/TempFolder.hpp"

using namespace ostrovik::platform;
namespace fs = std::filesystem;

TEST(WholeFile, WritesAllOrLeavesNothingUnderTheName)
{
    struct Case {
        const char* what;
        std::optional<std::string> before; // what stands under the name first
        int openFault;
        int writeFault;
        bool ok;
        std::optional<std::string> after; // nothing: no file remains
        const char* reason;
    };
    const Case cases[] = {
        {"a new file", std::nullopt, 0, 0, true, "0123456789", ""},
        {"an old file overwritten", std::string(100, 'x'), 0, 0, true, "0123456789", ""},
        {"a full disk on a new file", std::nullopt, 0, ENOSPC, false, std::nullopt, "No space left on device"},
        {"a full disk keeps the old file whole", std::string(100, 'x'), 0, ENOSPC, false,
         std::string(100, 'x'), "No space left on device"},
        {"creation refused keeps the old file", std::string("old"), EACCES, 0, false, std::string("old"),
         "Permission denied"},
    };
    for (const Case& c : cases) {
        ostrovik::test::TempFolder folder("whole-file");
        const std::string path = (folder / "memory.dat").string();
        if (c.before)
            folder.put("memory.dat", *c.before);
        ScopedOpenFault openFault([&](const std::string&, bool forWriting) { return forWriting ? c.openFault : 0; });
        ScopedWriteFault writeFault([&](const std::string& p) { return p == path ? c.writeFault : 0; });
        const FileWrite written = writeWholeFile(path, "0123456789");
        EXPECT_EQ(written.ok, c.ok) << c.what;
        EXPECT_EQ(written.reason, c.reason) << c.what;
        const FileRead read = readRegularFile(path, 1000);
        EXPECT_EQ(read.status == FileReadStatus::Ok, c.after.has_value()) << c.what;
        if (c.after) {
            EXPECT_EQ(read.bytes, *c.after) << c.what;
        }
        // Nothing but the file itself is left in the folder.
        EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()),
                  c.after ? 1 : 0) << c.what;
    }
}

TEST(WholeFile, AFullDeviceFailsAndStaysWhereItIs)
{
    // A real full disk: /dev/full takes no byte. It is reported and, not
    // being a file of ours, left alone.
    if (!fs::exists("/dev/full"))
        GTEST_FAIL() << "/dev/full is missing";
    const FileWrite written = writeWholeFile("/dev/full", std::string(1 << 16, 'x'));
    EXPECT_FALSE(written.ok);
    EXPECT_EQ(written.reason, "No space left on device");
    EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST(WholeFile, APipeIsRefusedWholeAndEveryLinkIsKept)
{
    // More than a pipe holds, so that a writer cut off by a FIFO's full pipe
    // would show in what its reader got.
    const std::string bytes(1 << 20, 'n');
    struct Link {
        const char* name;
        const char* target; // "{folder}" stands for the test folder's absolute path
    };
    struct Case {
        const char* what;
        std::vector<Link> links;
        const char* fifo;    // a FIFO made under this name, or nothing
        bool reader;         // a reader holds the FIFO open
        const char* name;    // written through this name
        const char* written; // the file that then holds the bytes, or nothing
        const char* reason;  // "{folder}" as above
    };
    const Case cases[] = {
        {"a FIFO without a reader", {}, "font.fnt", false, "font.fnt", nullptr, "Is a FIFO, not a regular file"},
        {"a FIFO with a reader gets no part of the file", {}, "font.fnt", true, "font.fnt", nullptr,
         "Is a FIFO, not a regular file"},
        {"a link to a FIFO with a reader", {{"link.fnt", "font.fnt"}}, "font.fnt", true, "link.fnt", nullptr,
         "Is a FIFO, not a regular file"},
        {"a link to an old file", {{"link.fnt", "real.fnt"}}, nullptr, false, "link.fnt", "real.fnt", ""},
        {"a relative link to no file yet", {{"link.fnt", "sub/new.fnt"}}, nullptr, false, "link.fnt",
         "sub/new.fnt", ""},
        {"an absolute link to no file yet", {{"link.fnt", "{folder}/sub/new.fnt"}}, nullptr, false, "link.fnt",
         "sub/new.fnt", ""},
        {"a chain, each relative to its own folder", {{"link.fnt", "sub/hop.fnt"}, {"sub/hop.fnt", "../far.fnt"}},
         nullptr, false, "link.fnt", "far.fnt", ""},
        {"a link into a folder that does not exist", {{"link.fnt", "none/new.fnt"}}, nullptr, false, "link.fnt",
         nullptr, "The link leads to {folder}/none/new.fnt, whose folder does not exist"},
        {"a loop of links", {{"link.fnt", "loop.fnt"}, {"loop.fnt", "link.fnt"}}, nullptr, false, "link.fnt",
         nullptr, "Too many levels of symbolic links"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ostrovik::test::TempFolder folder("whole-file");
        const auto inFolder = [&folder](std::string text) {
            if (const auto at = text.find("{folder}"); at != std::string::npos)
                text.replace(at, 8, folder.path().string());
            return text;
        };
        fs::create_directory(folder / "sub");
        folder.put("real.fnt", "old");
        for (const Link& link : c.links)
            fs::create_symlink(inFolder(link.target), folder / link.name);
        std::optional<ostrovik::test::StandingReader> reader;
        if (c.fifo) {
            ASSERT_EQ(::mkfifo((folder / c.fifo).c_str(), 0600), 0);
            if (c.reader) {
                ASSERT_TRUE(reader.emplace((folder / c.fifo).string()).ok());
            }
        }

        const FileWrite written = writeWholeFile((folder / c.name).string(), bytes);
        EXPECT_EQ(written.ok, c.written != nullptr);
        EXPECT_EQ(written.reason, inFolder(c.reason));
        if (reader) {
            EXPECT_EQ(reader->whatCame().size(), 0u) << "bytes reached the reader";
        }
        if (c.fifo) {
            EXPECT_TRUE(fs::is_fifo(folder / c.fifo));
        }
        for (const Link& link : c.links)
            EXPECT_TRUE(fs::is_symlink(folder / link.name)) << link.name;
        if (c.written) {
            EXPECT_TRUE(readRegularFile((folder / c.written).string(), bytes.size()).bytes == bytes);
        }
        // Nothing stands but what the case made (the folder sub, real.fnt,
        // its links and FIFO) and a file newly written.
        const bool fresh = c.written && std::string_view(c.written) != "real.fnt";
        EXPECT_EQ(std::distance(fs::recursive_directory_iterator(folder.path()), fs::recursive_directory_iterator()),
                  static_cast<std::ptrdiff_t>(2 + c.links.size() + (c.fifo ? 1 : 0) + (fresh ? 1 : 0)));
    }
}

TEST(WholeFile, RunnableFilesMayBeExecuted)
{
    ostrovik::test::TempFolder folder("whole-file");
    const std::string path = (folder / "asm.cmd").string();
    ASSERT_TRUE(writeWholeFile(path, "exit\n", true).ok);
    EXPECT_NE(fs::status(path).permissions() & fs::perms::owner_exec, fs::perms::none);
}
