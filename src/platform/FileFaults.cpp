#include "platform/FileFaults.hpp"

#include <mutex>
#include <utility>

namespace ostrovik::platform {

namespace {

/// The hooks installed now, one of each kind, guarded by one lock.
struct Hooks {
    std::mutex lock;
    OpenFault open;
    WriteFault write;
    FlushFault flush;
};

Hooks& hooks()
{
    static Hooks installed;
    return installed;
}

template <typename Fault>
Fault exchangeHook(Fault Hooks::*hook, Fault fault)
{
    Hooks& all = hooks();
    const std::lock_guard<std::mutex> guard(all.lock);
    return std::exchange(all.*hook, std::move(fault));
}

template <typename Fault, typename... Args>
int askHook(Fault Hooks::*hook, const Args&... args)
{
    Hooks& all = hooks();
    const std::lock_guard<std::mutex> guard(all.lock);
    const Fault& fault = all.*hook;
    return fault ? fault(args...) : 0;
}

} // namespace

OpenFault setOpenFault(OpenFault fault)
{
    return exchangeHook(&Hooks::open, std::move(fault));
}

int openFaultFor(const std::string& path, bool forWriting)
{
    return askHook(&Hooks::open, path, forWriting);
}

WriteFault setWriteFault(WriteFault fault)
{
    return exchangeHook(&Hooks::write, std::move(fault));
}

int writeFaultFor(const std::string& path)
{
    return askHook(&Hooks::write, path);
}

FlushFault setFlushFault(FlushFault fault)
{
    return exchangeHook(&Hooks::flush, std::move(fault));
}

int flushFaultFor(const std::string& path)
{
    return askHook(&Hooks::flush, path);
}

} // namespace ostrovik::platform
