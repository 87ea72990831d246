#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace ostrovik::platform {

/// What createExclusive() made.
struct CreatedFile {
    int fd = -1;      ///< open for writing; -1 when nothing was created
    std::string path; ///< the name created, or the last one tried
    int error = 0;    ///< why nothing was created (EEXIST when every name was taken)

    bool ok() const { return fd >= 0; }
};

/// The name to try at attempt @p attempt (0, 1, …).
using NameFor = std::function<std::string(int attempt)>;

/// Creates a new, empty file under the first free one of @p nameFor(0) …
/// @p nameFor(attempts - 1). Each create is exclusive, so a file that stands
/// is never opened, let alone cut, and two writers at once never share a
/// name; only a taken name (EEXIST) moves on to the next, any other refusal
/// ends the search.
CreatedFile createExclusive(const NameFor& nameFor, int attempts, unsigned mode = 0666);

/// A new file in @p folder under a short name no other writer uses:
/// @p prefix, then the process's id and a serial number, each in eight
/// hexadecimal digits, whatever the length of the names around it.
CreatedFile createUniqueSibling(const std::filesystem::path& folder, std::string_view prefix,
                                unsigned mode = 0666);

} // namespace ostrovik::platform
