#include "platform/RegularFile.hpp"
#include "platform/ErrorText.hpp"
#include "platform/FileFaults.hpp"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ostrovik::platform {

namespace {

std::string tooLargeReason(std::uint64_t size, std::uint64_t maxBytes)
{
    return "the file holds " + std::to_string(size) + " bytes, more than " + std::to_string(maxBytes);
}

/// For a file found longer than its size said, while it was read.
std::string longerReason(std::uint64_t maxBytes)
{
    return "the file holds more than " + std::to_string(maxBytes) + " bytes";
}

} // namespace

OpenedFile openRegular(const std::string& path)
{
    OpenedFile file;
    if (const int fault = openFaultFor(path, false); fault != 0) {
        file.status = fault == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
        file.reason = errorText(fault);
        return file;
    }
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fd.isOpen()) {
        file.status = errno == ENOENT ? FileReadStatus::Missing : FileReadStatus::Failed;
        file.reason = errorText(errno);
        return file;
    }
    file.opened = true;
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        file.reason = errorText(errno);
        return file;
    }
    if (!S_ISREG(st.st_mode)) {
        file.status = FileReadStatus::NotRegular;
        file.reason = notRegularReason(st.st_mode);
        return file;
    }
    file.status = FileReadStatus::Ok;
    file.size = static_cast<std::uint64_t>(st.st_size);
    file.fd = std::move(fd);
    return file;
}

FileRead readRegularFile(const std::string& path, std::size_t maxBytes, WhenLonger whenLonger)
{
    FileRead result;
    OpenedFile file = openRegular(path);
    result.opened = file.opened;
    if (!file.fd.isOpen()) {
        result.status = file.status;
        result.reason = std::move(file.reason);
        return result;
    }
    const int fd = file.fd.get();
    const std::uint64_t size = file.size;
    if (size > maxBytes && whenLonger == WhenLonger::Refuse) {
        result.status = FileReadStatus::TooLarge;
        result.reason = tooLargeReason(size, maxBytes);
        return result;
    }
    // Read one byte past the bound, to tell a file that grew beyond it.
    std::string bytes;
    bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(size, maxBytes)) + 1);
    std::size_t have = 0;
    while (have < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            result.reason = errorText(errno);
            return result;
        }
        if (n == 0)
            break;
        have += static_cast<std::size_t>(n);
        if (have == bytes.size() && have <= maxBytes)
            bytes.resize(std::min(maxBytes + 1, bytes.size() * 2)); // grew while being read
    }
    bytes.resize(have);
    if (have > maxBytes) {
        if (whenLonger == WhenLonger::Refuse) {
            result.status = FileReadStatus::TooLarge;
            result.reason = longerReason(maxBytes);
            return result;
        }
        bytes.resize(maxBytes);
        result.status = FileReadStatus::Truncated;
        result.reason = longerReason(maxBytes);
    } else {
        result.status = FileReadStatus::Ok;
    }
    result.bytes = std::move(bytes);
    return result;
}

RegularFileBuf::RegularFileBuf(const std::string& path, std::uint64_t maxBytes) : maxBytes_(maxBytes)
{
    OpenedFile file = openRegular(path);
    file_ = std::move(file.fd);
    status_ = file.status;
    reason_ = std::move(file.reason);
    opened_ = file.opened;
    if (file_.isOpen() && file.size > maxBytes_) {
        status_ = FileReadStatus::TooLarge;
        reason_ = tooLargeReason(file.size, maxBytes_);
    }
}

RegularFileBuf::~RegularFileBuf() = default;

RegularFileBuf::int_type RegularFileBuf::underflow()
{
    if (gptr() < egptr())
        return traits_type::to_int_type(*gptr());
    if (!file_.isOpen() || status_ != FileReadStatus::Ok)
        return traits_type::eof();
    for (;;) {
        const ssize_t n = ::read(file_.get(), buffer_.data(), buffer_.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            status_ = FileReadStatus::Failed;
            reason_ = errorText(errno);
            return traits_type::eof();
        }
        if (n == 0)
            return traits_type::eof();
        // A whole buffer is read, however little is left under the bound:
        // some of the system's files (pagemap) refuse reads of odd sizes.
        auto have = static_cast<std::uint64_t>(n);
        if (have > maxBytes_ - bytesRead_) {
            have = maxBytes_ - bytesRead_;
            status_ = FileReadStatus::TooLarge;
            reason_ = longerReason(maxBytes_);
            if (have == 0)
                return traits_type::eof();
        }
        bytesRead_ += have;
        setg(buffer_.data(), buffer_.data(), buffer_.data() + have);
        return traits_type::to_int_type(*gptr());
    }
}

std::string notRegularReason(unsigned mode)
{
    return S_ISDIR(mode) ? errorText(EISDIR) : std::string("not a regular file");
}

bool isRegularFile(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace ostrovik::platform
