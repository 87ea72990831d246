#pragma once

#include <string>
#include <system_error>

namespace ostrovik::platform {

/// The system's words for error number @p error ("No space left on device").
inline std::string errorText(int error)
{
    return std::system_category().message(error);
}

} // namespace ostrovik::platform
