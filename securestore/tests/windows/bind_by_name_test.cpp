// The DLL as callers that bind by name see it: the plain export names, and the
// _VB entry points removing their own arguments from the stack (__stdcall) in
// the 32-bit DLL. A caller that expects that and meets a function that leaves
// the arguments behind runs on with a shifted stack.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "access_code.h"
#include "qrnsecurity/qrnsecurity.h"

#if defined(__i386__)
// Calls fn with count 32-bit arguments pushed right to left, as a __stdcall
// caller does, and stores how far the stack pointer moved across the call: 0
// when the function removed its arguments, -4 * count when it left them. The
// stack pointer is put back either way, so a wrong convention cannot break
// the test program itself.
extern "C" std::int32_t qrn_call_measuring_stack(FARPROC fn, const std::uint32_t* args,
                                                 std::uint32_t count, std::int32_t* drift);
asm(R"(
    .text
    .globl _qrn_call_measuring_stack
_qrn_call_measuring_stack:
    pushl %ebp
    movl %esp, %ebp
    pushl %esi
    pushl %edi
    pushl %ebx
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
    movl %esp, %edi
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  call *8(%ebp)
    movl %esp, %ecx
    subl %edi, %ecx
    movl %edi, %esp
    movl 20(%ebp), %edx
    movl %ecx, (%edx)
    popl %ebx
    popl %edi
    popl %esi
    popl %ebp
    ret
)");
#endif

namespace {

class BindByName : public ::testing::Test {
protected:
    void SetUp() override {
        library_ = LoadLibraryA("qrnsecurity.dll");
        ASSERT_NE(library_, nullptr);
        path_ = (std::filesystem::temp_directory_path() /
                 ("qrnsecurity-vb-" + std::to_string(GetCurrentProcessId()) + ".dat"))
                    .string();
    }
    void TearDown() override {
        std::remove(path_.c_str());
        if (library_) FreeLibrary(library_);
    }

    FARPROC entry(const char* name) const { return GetProcAddress(library_, name); }
    // Through the generic function pointer type, from which any function
    // pointer may be cast without a warning.
    template <typename Function>
    Function entry_as(const char* name) const {
        return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(entry(name)));
    }

    HMODULE library_ = nullptr;
    std::string path_;
    const std::string code_ = qrn::build_access_code(4321, qrn::local_date(std::time(nullptr)));
};

// One field for decrypt_field_VB: its hexadecimal cipher text and the envelope
// that carries its key text.
struct Field {
    static constexpr char kPlain[] = "sixteen chars ok";
    std::string hex;
    std::vector<char> envelope = std::vector<char>(QRNSEC_KEY_ENVELOPE_LENGTH);

    Field() {
        const char keyText[] = "00112233445566778899AABBCCDDEEFF";
        EXPECT_EQ(obfusc_data(reinterpret_cast<const unsigned char*>(keyText), 32,
                              reinterpret_cast<unsigned char*>(envelope.data()),
                              QRNSEC_KEY_ENVELOPE_LENGTH),
                  QRNSEC_OK);
        unsigned char cipher[16];
        std::memcpy(cipher, kPlain, 16);
        EXPECT_EQ(aes_encrypt_data(cipher, 16, reinterpret_cast<const unsigned char*>(keyText)), 0);
        static constexpr char kDigits[] = "0123456789ABCDEF";
        for (unsigned char byte : cipher) {
            hex += kDigits[byte >> 4];
            hex += kDigits[byte & 15];
        }
    }
};

}  // namespace

TEST_F(BindByName, EntryPointsAreFoundOnlyUnderTheirPlainNames) {
    for (const char* name : {"set_buff_file_VB", "get_buff_file_VB", "decrypt_field_VB",
                             "set_buff_file", "get_buff_file", "obfusc_data", "deobfusc_data",
                             "make_crypt_key", "aes_encrypt_data", "aes_decrypt_data"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(entry(name), nullptr);
        EXPECT_EQ(entry((std::string("_") + name).c_str()), nullptr);
    }
    for (const char* decorated :
         {"set_buff_file_VB@16", "get_buff_file_VB@16", "decrypt_field_VB@12"})
        EXPECT_EQ(entry(decorated), nullptr) << decorated;
}

TEST_F(BindByName, WriteAndReadThroughStandardCallPointers) {
    const auto set = entry_as<qrn_set_buff_file_VB_fn>("set_buff_file_VB");
    const auto get = entry_as<qrn_get_buff_file_VB_fn>("get_buff_file_VB");
    ASSERT_NE(set, nullptr);
    ASSERT_NE(get, nullptr);
    std::string text(64, 'v');
    EXPECT_EQ(set(path_.c_str(), text.data(), 64, code_.c_str()), 64);
    std::string out(64, '\0');
    EXPECT_EQ(get(path_.c_str(), out.data(), 64, code_.c_str()), 64);
    EXPECT_EQ(out, std::string(64, 'v'));

    using DecryptField = std::int32_t(QRN_CALL*)(const char*, const char*, char*);
    const auto decrypt = entry_as<DecryptField>("decrypt_field_VB");
    ASSERT_NE(decrypt, nullptr);
    const Field field;
    char plain[17] = {};
    EXPECT_EQ(decrypt(field.hex.c_str(), field.envelope.data(), plain), 16);
    EXPECT_STREQ(plain, Field::kPlain);
}

#if defined(__i386__)
std::uint32_t arg(const void* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

TEST_F(BindByName, VbEntryPointsRemoveTheirOwnArguments) {
    std::string text(40, 't'), out(40, '\0');
    const Field field;
    char fieldOut[17] = {};
    struct Call {
        const char* name;
        std::vector<std::uint32_t> args;
        std::int32_t result;
    };
    const Call calls[] = {
        {"set_buff_file_VB", {arg(path_.c_str()), arg(text.data()), 40, arg(code_.c_str())}, 40},
        {"get_buff_file_VB", {arg(path_.c_str()), arg(out.data()), 40, arg(code_.c_str())}, 40},
        {"decrypt_field_VB",
         {arg(field.hex.c_str()), arg(field.envelope.data()), arg(fieldOut)},
         16},
    };
    for (const auto& c : calls) {
        SCOPED_TRACE(c.name);
        std::int32_t drift = 1;
        const std::int32_t result =
            qrn_call_measuring_stack(entry(c.name), c.args.data(), c.args.size(), &drift);
        EXPECT_EQ(drift, 0);
        EXPECT_EQ(static_cast<std::int16_t>(result), c.result);
    }
    EXPECT_EQ(out, std::string(40, 't'));
    EXPECT_STREQ(fieldOut, Field::kPlain);
}

// The measurement itself: a C-convention export leaves its arguments behind.
TEST_F(BindByName, PlainEntryPointsLeaveTheirArgumentsToTheCaller) {
    std::string text(40, 't');
    const std::uint32_t args[] = {arg(path_.c_str()), arg(text.data()), 40, arg("000000")};
    std::int32_t drift = 0;
    EXPECT_EQ(qrn_call_measuring_stack(entry("set_buff_file"), args, 4, &drift), QRNSEC_REFUSED);
    EXPECT_EQ(drift, -16);
}
#endif
