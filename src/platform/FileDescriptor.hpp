#pragma once

#include <utility>

namespace ostrovik::platform {

/// An open file descriptor that closes itself, so that no road out of a
/// reader leaks it. Only a reader's descriptor: a writer must see what
/// close() says, and closes its own.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() { reset(); }
    FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept
    {
        if (this != &other) {
            reset();
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    /// Closes it now, if it is open.
    void reset();

private:
    int fd_ = -1;
};

} // namespace ostrovik::platform
