// The two savers that replace a file whole, the whole-file writer and the
// INI file's save, judged side by side: whose file they may replace, and
// that the new file is on the disk before it takes the old one's place.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileFaults.hpp"
#include "platform/IniFile.hpp"
#include "platform/WholeFile.hpp"
#include "support/TempFolder.hpp"

using namespace ostrovik::platform;
namespace fs = std::filesystem;

namespace {

enum class Saver { WholeFile, Ini };

const char* nameOf(Saver saver)
{
    return saver == Saver::WholeFile ? "whole-file writer" : "INI file's save";
}

IniDocument iniDocument()
{
    IniDocument document;
    document.set("A", "k", "2");
    return document;
}

/// What a saver writes.
std::string newBytes(Saver saver)
{
    return saver == Saver::WholeFile ? "\tORG 100h\n" : iniDocument().bytes();
}

struct Saved {
    bool ok = false;
    std::string reason;
};

Saved save(Saver saver, const std::string& path)
{
    if (saver == Saver::WholeFile) {
        const FileWrite written = writeWholeFile(path, newBytes(saver));
        return {written.ok, written.reason};
    }
    const IniStatus status = IniFile(path).save(iniDocument());
    return {static_cast<bool>(status), status.message};
}

/// Read past our own reader, which asks the fault hooks: a hook may look.
std::string contents(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::ptrdiff_t filesIn(const fs::path& folder)
{
    return std::distance(fs::directory_iterator(folder), fs::directory_iterator());
}

constexpr uid_t kNobody = 65534;

} // namespace

TEST(Saves, AnotherUserReplacesOnlyWhatTheyMayWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs to run as root to act as another user";
    struct Case {
        const char* what;
        Saver saver;
        bool old;         // a file stands under the name first, holding "old"
        unsigned mode;    // its permission bits
        bool ownedByUser; // it belongs to the other user, not to root
        const char* reason; // "" when saved
    };
    // Each file stands in a folder of the other user's, so the rename alone
    // would pass: only the file's own permission may refuse.
    const Case cases[] = {
        {"a read-only file of their own", Saver::WholeFile, true, 0444, true, "Permission denied"},
        {"root's file they may only read", Saver::WholeFile, true, 0644, false, "Permission denied"},
        {"a new file", Saver::WholeFile, false, 0, false, ""},
        {"a read-only file of their own", Saver::Ini, true, 0444, true, "Permission denied"},
        {"root's file they may only read", Saver::Ini, true, 0644, false, "Permission denied"},
        {"a new file", Saver::Ini, false, 0, false, ""},
    };
    ostrovik::test::TempFolder top("saves-user");
    std::vector<fs::path> files;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const fs::path folder = top / std::to_string(i);
        fs::create_directory(folder);
        ASSERT_EQ(::chown(folder.c_str(), kNobody, kNobody), 0);
        files.push_back(folder / "saved.txt");
        if (c.old) {
            std::ofstream(files.back(), std::ios::binary) << "old";
            ASSERT_EQ(::chmod(files.back().c_str(), c.mode), 0);
            if (c.ownedByUser) {
                ASSERT_EQ(::chown(files.back().c_str(), kNobody, kNobody), 0);
            }
        }
    }

    // The other user saves each file and reports, case by case, whether the
    // save went and why not, as one line each.
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(report[0]);
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)
            ::_exit(2);
        std::string lines;
        for (std::size_t i = 0; i < std::size(cases); ++i) {
            const Saved saved = save(cases[i].saver, files[i].string());
            lines += (saved.ok ? "1" : "0") + saved.reason + '\n';
        }
        ::_exit(::write(report[1], lines.data(), lines.size()) == static_cast<ssize_t>(lines.size()) ? 0 : 3);
    }
    ::close(report[1]);
    std::string heard;
    char buffer[512];
    for (ssize_t n; (n = ::read(report[0], buffer, sizeof buffer)) > 0;)
        heard.append(buffer, static_cast<std::size_t>(n));
    ::close(report[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user's process ended with " << status;

    std::size_t at = 0;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(std::string(nameOf(c.saver)) + ", " + c.what);
        const std::size_t end = heard.find('\n', at);
        ASSERT_NE(end, std::string::npos) << "no report";
        const std::string line = heard.substr(at, end - at);
        at = end + 1;
        const bool refused = *c.reason != '\0';
        EXPECT_EQ(line, (refused ? "0" : "1") + std::string(c.reason));
        EXPECT_EQ(contents(files[i]), refused ? "old" : newBytes(c.saver));
        if (c.old) {
            EXPECT_EQ(fs::status(files[i]).permissions() & fs::perms::mask, static_cast<fs::perms>(c.mode));
        }
        EXPECT_EQ(filesIn(files[i].parent_path()), 1) << "something was left beside the file";
    }
}

TEST(Saves, ReachTheDiskBeforeTheyReplaceTheOldFile)
{
    struct Case {
        const char* what;
        Saver saver;
        bool old;        // a file holding "old" stands under the name first
        int flushFault;  // what the flush gives the new file
        const char* reason; // "" when saved
    };
    const Case cases[] = {
        {"a refused flush keeps the old file", Saver::WholeFile, true, EIO, "Input/output error"},
        {"a refused flush makes no file", Saver::WholeFile, false, EIO, "Input/output error"},
        {"a flushed file replaces the old one", Saver::WholeFile, true, 0, ""},
        {"a refused flush keeps the old file", Saver::Ini, true, EIO, "Input/output error"},
        {"a refused flush makes no file", Saver::Ini, false, ENOSPC, "No space left on device"},
        {"a flushed file replaces the old one", Saver::Ini, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(nameOf(c.saver)) + ", " + c.what);
        ostrovik::test::TempFolder folder("saves-flush");
        const fs::path path = folder / "saved.txt";
        if (c.old)
            folder.put("saved.txt", "old");
        // What stood under the name when the flush was judged: the new
        // file must not have taken its place yet.
        std::vector<std::string> underTheName;
        const ScopedFlushFault flush([&](const std::string& flushed) {
            underTheName.push_back(fs::exists(path) ? contents(path) : "nothing");
            return flushed == path.string() ? c.flushFault : 0;
        });
        const Saved saved = save(c.saver, path.string());
        EXPECT_EQ(saved.ok, *c.reason == '\0');
        EXPECT_EQ(saved.reason, c.reason);
        EXPECT_EQ(underTheName, std::vector<std::string>{c.old ? "old" : "nothing"});
        const bool kept = c.flushFault != 0;
        EXPECT_EQ(fs::exists(path), c.old || !kept);
        if (fs::exists(path)) {
            EXPECT_EQ(contents(path), kept ? "old" : newBytes(c.saver));
        }
        EXPECT_EQ(filesIn(folder.path()), fs::exists(path) ? 1 : 0) << "the new file was left beside";
    }

    // A device keeps no file to flush: /dev/null takes the bytes without one.
    const ScopedFlushFault refuseEveryFlush([](const std::string&) { return EIO; });
    const FileWrite toDevice = writeWholeFile("/dev/null", "bytes");
    EXPECT_TRUE(toDevice.ok) << toDevice.reason;
}
