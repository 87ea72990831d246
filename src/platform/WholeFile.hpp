#pragma once

#include "platform/ReplaceFile.hpp"

#include <string>
#include <string_view>

namespace ostrovik::platform {

/// Creates or overwrites @p path with @p bytes. A regular file (new or old)
/// is written beside its name, flushed to the disk and renamed into place,
/// so a write that fails half-way (a full disk) leaves the old file as it
/// was, or no file at all, and never a cut one; an old file the user may not
/// write (or one without any write bit) is refused and left alone. A FIFO
/// under the name is refused before a byte goes, for its reader would get
/// part of the file at best; a device (/dev/null) is written to directly. A
/// symbolic link is kept and the file it leads to, through any chain of
/// links, is written; where that file does not exist yet it is created, when
/// its folder exists. With @p runnable the file may be executed. Obeys the
/// installed open-, write- and flush-fault hooks.
FileWrite writeWholeFile(const std::string& path, std::string_view bytes, bool runnable = false);

} // namespace ostrovik::platform
