#pragma once

#include <cstddef>
#include <span>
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

} // namespace ostrovik::platform
