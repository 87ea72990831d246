#include "platform/ExclusiveCreate.hpp"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace ostrovik::platform {

CreatedFile createExclusive(const NameFor& nameFor, int attempts, unsigned mode)
{
    CreatedFile created;
    created.error = EEXIST;
    for (int attempt = 0; attempt < attempts; ++attempt) {
        created.path = nameFor(attempt);
        created.fd = ::open(created.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, static_cast<mode_t>(mode));
        if (created.fd >= 0) {
            created.error = 0;
            break;
        }
        created.error = errno;
        if (created.error != EEXIST)
            break;
    }
    return created;
}

CreatedFile createUniqueSibling(const std::filesystem::path& folder, std::string_view prefix, unsigned mode)
{
    // Shared by every caller, so that no two names made here meet.
    static std::atomic<unsigned> serial{0};
    constexpr int kAttempts = 100;
    const std::string head(prefix);
    return createExclusive(
        [&](int) {
            char numbers[24];
            std::snprintf(numbers, sizeof numbers, "%08x-%08x", static_cast<unsigned>(::getpid()), serial++);
            return (folder / (head + numbers)).string();
        },
        kAttempts, mode);
}

} // namespace ostrovik::platform
