// Common base of the library's block-cipher engines.
#ifndef QRN_CIPHER_BASE_H
#define QRN_CIPHER_BASE_H

namespace qrn {

// The three hooks keep the engines' virtual-table layout stable for code that
// was built against it; no engine overrides them and nothing calls them.
class CipherBase {
public:
    virtual ~CipherBase() = default;
    virtual void reserved1(const void*, int) {}
    virtual void reserved2(const void*, void*, int) {}
    virtual void reserved3(const void*, void*, int) {}
};

}  // namespace qrn

#endif
