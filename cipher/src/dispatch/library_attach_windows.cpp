// The Windows loader's notifications for this library.
//
// Attaching to a process starts the password type at hexadecimal keys. A
// starting thread leaves it as it is: Windows starts threads in every process
// on its own (thread pools, the loader's workers, COM), so a reset there would
// switch a caller that chose plain keys back to hexadecimal keys at moments it
// cannot foresee, and its keys would be decoded into other keys. A caller that
// sets the type before each call, as it must where threads may reset it, works
// the same either way; the Linux library has no thread notification at all.
#include <windows.h>

#include "qrncrypto/qrncrypto.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) SetPassWdType(QRN_PASSWD_HEX);
    return TRUE;
}
