#pragma once

// The one owner of an open file descriptor. Whatever way a file is left, by a close, by a stop
// unwinding through its holder or by the holder's end, its descriptor is closed once.

#include <utility>

namespace fileio {

class Descriptor {
public:
    Descriptor() = default;
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    Descriptor(Descriptor&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            close();
            descriptor_ = std::exchange(other.descriptor_, -1);
        }
        return *this;
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() { close(); }

    bool is_open() const { return descriptor_ >= 0; }
    int get() const { return descriptor_; }

    // Closes the descriptor, which is released even when the close fails; returns the errno of a
    // failed close and 0 otherwise (also when nothing was open). EINTR counts as closed: Linux
    // has released the descriptor by then, and closing again could close another file.
    int close();
    // Gives the descriptor up without closing it.
    int release() { return std::exchange(descriptor_, -1); }

private:
    int descriptor_ = -1;
};

}  // namespace fileio
