#pragma once

#include <functional>
#include <string>
#include <utility>

namespace ostrovik::platform {

/// Where the file system's refusals can be played without changing
/// permissions (which bind nobody when the tests run as the superuser): a
/// hook asked before a file is opened for reading or created for writing.
/// It returns the error number the open fails with, or 0 to go ahead.
using OpenFault = std::function<int(const std::string& path, bool forWriting)>;

/// Installs @p fault (an empty one removes it); returns the one it replaces.
OpenFault setOpenFault(OpenFault fault);

/// The error number the installed hook gives for @p path, 0 when none.
int openFaultFor(const std::string& path, bool forWriting);

/// A hook asked once a file's bytes have been handed to the system and
/// before it is closed, so that a write cut short (a full disk) can be
/// played: it returns the error number the write fails with (ENOSPC, …),
/// or 0 to go ahead. Asked with the name the bytes go to, at the end of any
/// symbolic links. Obeyed by writeWholeFile() and the INI file's save.
using WriteFault = std::function<int(const std::string& path)>;

/// Installs @p fault (an empty one removes it); returns the one it replaces.
WriteFault setWriteFault(WriteFault fault);

/// The error number the installed write hook gives for @p path, 0 when none.
int writeFaultFor(const std::string& path);

/// A hook asked once a new file's bytes have been flushed to the disk, so
/// that a flush the disk refuses (EIO) can be played: it returns the error
/// number the flush fails with, or 0 to go ahead. Asked as the write hook is.
using FlushFault = std::function<int(const std::string& path)>;

/// Installs @p fault (an empty one removes it); returns the one it replaces.
FlushFault setFlushFault(FlushFault fault);

/// The error number the installed flush hook gives for @p path, 0 when none.
int flushFaultFor(const std::string& path);

/// Installs a hook through @p install (setOpenFault, …) for its lifetime,
/// then puts back the one it replaced.
template <typename Fault, Fault (*install)(Fault)>
class ScopedFault {
public:
    explicit ScopedFault(Fault fault) : previous_(install(std::move(fault))) {}
    ~ScopedFault() { install(std::move(previous_)); }
    ScopedFault(const ScopedFault&) = delete;
    ScopedFault& operator=(const ScopedFault&) = delete;

private:
    Fault previous_;
};

using ScopedOpenFault = ScopedFault<OpenFault, setOpenFault>;
using ScopedWriteFault = ScopedFault<WriteFault, setWriteFault>;
using ScopedFlushFault = ScopedFault<FlushFault, setFlushFault>;

} // namespace ostrovik::platform
