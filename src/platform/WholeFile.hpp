#pragma once

#include <string>
#include <string_view>

namespace ostrovik::platform {

/// What writeWholeFile() did.
struct FileWrite {
    bool created = false; ///< the file could be created (or truncated)
    bool ok = false;      ///< every byte is in the file and it is closed
    std::string reason;   ///< why not, in words ("No space left on device", …)
};

/// Creates or overwrites @p path with @p bytes. A regular file (new or old)
/// is written beside its name and renamed into place once every byte is on
/// disk, so a write that fails half-way (a full disk) leaves the old file as
/// it was, or no file at all, and never a cut one. A FIFO under the name is
/// refused before a byte goes, for its reader would get part of the file at
/// best; a device (/dev/null) is written to directly. A symbolic link is kept
/// and the file it leads to, through any chain of links, is written; where
/// that file does not exist yet it is created, when its folder exists. With
/// @p runnable the file may be executed. Obeys the installed open- and
/// write-fault hooks.
FileWrite writeWholeFile(const std::string& path, std::string_view bytes, bool runnable = false);

} // namespace ostrovik::platform
