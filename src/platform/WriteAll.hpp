#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace ostrovik::platform {

/// Writes every byte of @p bytes to @p fd, going on after a short write or
/// an interrupted one. Returns 0 when all went, else the error number of the
/// write that failed.
int writeAll(int fd, std::span<const std::byte> bytes);

inline int writeAll(int fd, std::string_view bytes)
{
    return writeAll(fd, std::as_bytes(std::span(bytes.data(), bytes.size())));
}

/// Whether written bytes must reach the disk before the write counts as done.
enum class Flush {
    No,     ///< a device, which keeps no file to flush
    ToDisk, ///< a file that replaces another once written
};

/// Writes every byte of @p bytes to @p fd, flushes them to the disk when
/// @p flush asks, and closes @p fd whatever happened. Asks the write-fault
/// hook (and the flush-fault hook) for @p path. Returns 0 when all went,
/// else the error number of the first step that failed.
int writeAndClose(int fd, std::string_view bytes, const std::string& path, Flush flush);

} // namespace ostrovik::platform
