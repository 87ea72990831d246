#pragma once

#include <string>

namespace ostrovik::platform {

/// Where a file written by replacing it goes: the name at the end of a
/// chain of symbolic links, or why nothing may be written.
struct WriteTarget {
    std::string path;
    std::string refusal; ///< empty when the bytes may go to path
};

/// Follows @p path through its symbolic links, each as the system reads it
/// (a relative one from the folder the link stands in), so that a rename
/// into place replaces the file at the end and keeps every link. A link that
/// leads to no file yet leads to a new one there, provided its folder exists.
WriteTarget writeTargetOf(const std::string& path);

} // namespace ostrovik::platform
