// Scratch memory for key text, plain text and cipher text. It is zero-filled on
// allocation and wiped before it is released, so no secret outlives the call.
#ifndef QRN_STORE_SECRET_BUFFER_H
#define QRN_STORE_SECRET_BUFFER_H

#include <cstddef>
#include <cstring>
#include <memory>
#include <new>

namespace qrn::store {

// Called through a volatile pointer, the store cannot be proven dead, on any
// compiler or platform, without a library function that only some systems have.
inline void wipe(void* data, std::size_t size) {
    static void* (*const volatile zeroFill)(void*, int, std::size_t) = std::memset;
    if (size != 0) zeroFill(data, 0, size);
}

class SecretBuffer {
public:
    // Check valid() before use: allocation failure is reported, not thrown.
    explicit SecretBuffer(std::size_t size)
        : data_(new (std::nothrow) unsigned char[size == 0 ? 1 : size]()), size_(size) {}
    ~SecretBuffer() {
        if (data_) wipe(data_.get(), size_);
    }
    SecretBuffer(const SecretBuffer&) = delete;
    SecretBuffer& operator=(const SecretBuffer&) = delete;

    bool valid() const { return data_ != nullptr; }
    unsigned char* data() { return data_.get(); }
    const unsigned char* data() const { return data_.get(); }
    char* chars() { return reinterpret_cast<char*>(data_.get()); }
    std::size_t size() const { return size_; }

private:
    std::unique_ptr<unsigned char[]> data_;
    std::size_t size_;
};

}  // namespace qrn::store

#endif
