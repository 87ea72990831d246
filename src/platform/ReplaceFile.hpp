#pragma once

#include <string>
#include <string_view>

namespace ostrovik::platform {

/// What a whole-file write did.
struct FileWrite {
    bool created = false; ///< the file could be created (or truncated)
    bool ok = false;      ///< every byte is in the file and it is closed
    std::string reason;   ///< why not, in words ("No space left on device", …)
};

/// Puts @p bytes under @p target, where a regular file or nothing stands:
/// they are written to a new file beside it, flushed to the disk and only
/// then renamed over it, so that a failure at any step (a full disk, a
/// refused flush) leaves the old file whole, or no file, and nothing beside
/// it. An old file keeps its permission bits; a new one gets @p newMode
/// less the umask. An old file the user may not write is left alone, for a
/// rename asks only the folder. Whatever else stands there (a folder, a
/// FIFO) is refused. Obeys the installed write- and flush-fault hooks.
FileWrite replaceRegularFile(const std::string& target, std::string_view bytes, unsigned newMode = 0666);

} // namespace ostrovik::platform
