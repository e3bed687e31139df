#include "aes/ni/aes_kernels.h"

#include "aes/ni/aes_ni.h"
#include "base/cpu_features.h"

namespace qrn::aes {
namespace {

#if defined(QRN_X86_PATHS)

constexpr Kernels kAesNi = {ni::expandKey,  ni::encryptEcb, ni::decryptEcb, ni::encryptCbc,
                            ni::decryptCbc, ni::encryptCfb, ni::decryptCfb};

// CBC and CFB encryption chain every block to the one before, so they gain
// nothing from wide registers and stay on the AES-NI loops.
constexpr Kernels kVaes = {ni::expandKey,    vaes::encryptEcb, vaes::decryptEcb, ni::encryptCbc,
                           vaes::decryptCbc, ni::encryptCfb,   vaes::decryptCfb};

#endif

}  // namespace

const Kernels* chooseKernels() {
#if defined(QRN_X86_PATHS)
    const cpu::Features features = cpu::active();
    if (features.vaes) return &kVaes;
    if (features.aesni) return &kAesNi;
#endif
    return nullptr;
}

}  // namespace qrn::aes
