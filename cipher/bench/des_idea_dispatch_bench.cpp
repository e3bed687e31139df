// DES, triple DES and IDEA beside OpenSSL (EVP, its native path; single DES from
// its legacy provider; it has no IDEA) and libgcrypt on the same work, in the
// same run, and the buffer cipher's types 0 to 3, 6 and 7 beside the same work
// done per call by the peers. Each ratio compares with the faster peer.
//
// Keying follows the callers: an engine, like the peers' contexts, is keyed
// once outside the timed loop; each buffer-cipher call keys its own engine, and
// so do its peers.
#include <benchmark/benchmark.h>
#include <gcrypt.h>
#include <openssl/evp.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "bench_helpers.h"
#include "des/des.h"
#include "idea/idea.h"
#include "openssl_modes.h"
#include "qrncrypto/qrncrypto.h"

namespace {

using qrn::bench::randomBytes;
using qrn::bench::timeInPlace;

constexpr std::int64_t kSizes[] = {64, 4096, 65536};
// The buffer cipher's lengths are 16-bit: the largest whole-block input.
constexpr std::int64_t kBufferSizes[] = {64, 4096, 65520};

const std::vector<std::uint8_t> kKey24 = randomBytes(24, 11);
const std::vector<std::uint8_t> kKey16 = randomBytes(16, 12);

// The peers' benchmark names at one size, as the ratio table takes them.
std::string peersAt(const std::vector<std::string>& peers, std::int64_t size) {
    std::string names;
    for (const auto& peer : peers) {
        if (!names.empty()) names += qrn::bench::kPeerSeparator;
        names += peer + "/" + std::to_string(size);
    }
    return names;
}

const char* direction(bool encrypt) {
    return encrypt ? "encrypt" : "decrypt";
}

// One algorithm of the engines' table: ours keyed once, and each peer's names.
struct EngineRow {
    const char* name;
    std::function<void(benchmark::State&, bool encrypt)> ours;
    const char* openssl;  // OpenSSL's cipher name, or null when it has none
    int gcrypt;           // libgcrypt's algorithm
    const std::vector<std::uint8_t>& key;
};

void desOurs(benchmark::State& state, bool encrypt) {
    std::uint32_t schedule[qrn::kDesScheduleWords];
    qrn::des_single_schedule(schedule, kKey24.data());
    timeInPlace(state, 1, [&](std::vector<std::uint8_t>& buffer) {
        (encrypt ? qrn::des_encrypt_blocks : qrn::des_decrypt_blocks)(
            schedule, buffer.data(), buffer.data(), buffer.size() / 8);
    });
}

void des3Ours(benchmark::State& state, bool encrypt) {
    std::uint32_t schedule[qrn::kDes3ScheduleWords];
    qrn::des3_schedule_3key(schedule, kKey24.data(), kKey24.data() + 8, kKey24.data() + 16);
    timeInPlace(state, 1, [&](std::vector<std::uint8_t>& buffer) {
        (encrypt ? qrn::des3_encrypt_blocks : qrn::des3_decrypt_blocks)(
            schedule, buffer.data(), buffer.data(), buffer.size() / 8);
    });
}

void ideaOurs(benchmark::State& state, bool encrypt) {
    qrn::IdeaCipher idea;
    idea.setKey(idea.schedule(), kKey16.data(), qrn::IdeaCipher::kKeyLength);
    timeInPlace(state, 2, [&](std::vector<std::uint8_t>& buffer) {
        if (encrypt) {
            idea.encryptBlocks(idea.schedule(), buffer.data(), buffer.data(), buffer.size() / 8);
        } else {
            idea.decryptBlocks(idea.schedule(), buffer.data(), buffer.data(), buffer.size() / 8);
        }
    });
}

const EngineRow kEngines[] = {
    {"DES-ECB", desOurs, "DES-ECB", GCRY_CIPHER_DES, kKey24},
    {"DES-EDE3-ECB", des3Ours, "DES-EDE3-ECB", GCRY_CIPHER_3DES, kKey24},
    {"IDEA-ECB", ideaOurs, nullptr, GCRY_CIPHER_IDEA, kKey16},
};

// The key length each peer takes for a row: 8 for single DES, all of it else.
std::size_t keyLength(const EngineRow& row) {
    return row.gcrypt == GCRY_CIPHER_DES ? 8 : row.key.size();
}

void registerEngine(const EngineRow& row, bool encrypt) {
    const std::string work = std::string(row.name) + " " + direction(encrypt);
    std::vector<std::string> peers;
    if (row.openssl != nullptr) {
        peers.push_back("OpenSSL " + work);
        benchmark::RegisterBenchmark(peers.back().c_str(), [&row, encrypt](benchmark::State& s) {
            qrn::bench::loadLegacyProvider();
            EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, row.openssl, nullptr);
            if (cipher == nullptr) {
                s.SkipWithError("OpenSSL cipher not available");
                return;
            }
            qrn::bench::opensslKeyedOnce(s, cipher, row.key.data(), encrypt, 1);
            EVP_CIPHER_free(cipher);
        })->ArgsProduct({{std::begin(kSizes), std::end(kSizes)}});
    }
    peers.push_back("libgcrypt " + work);
    benchmark::RegisterBenchmark(peers.back().c_str(), [&row, encrypt](benchmark::State& s) {
        qrn::bench::gcryptKeyedOnce(s, row.gcrypt, GCRY_CIPHER_MODE_ECB, row.key.data(),
                                    keyLength(row), nullptr, encrypt, 1);
    })->ArgsProduct({{std::begin(kSizes), std::end(kSizes)}});
    const std::string ours = "ours " + work;
    benchmark::RegisterBenchmark(ours.c_str(), [&row, encrypt](benchmark::State& s) {
        row.ours(s, encrypt);
    })->ArgsProduct({{std::begin(kSizes), std::end(kSizes)}});

    for (const std::int64_t size : kSizes) {
        const std::string at = "/" + std::to_string(size);
        qrn::bench::registerRatio(work + " " + std::to_string(size) + " B", ours + at,
                                  peersAt(peers, size));
    }
}

// ---- the buffer cipher, keyed per call ----

struct TypeRow {
    std::uint16_t type;
    const char* openssl;  // the same work per call, or null
    int gcrypt;
    bool encrypt;
    const char* work;
};

// Keys as the dispatcher takes them from a 16-character plain key text: single
// DES its first 8 bytes; triple DES K1 those 8, K2 zero and K3 = K1; IDEA all 16.
const char kKeyText[] = "K7#qv9!Lp2$wZ4&r";
const std::vector<std::uint8_t> kDesKey(kKeyText, kKeyText + 8);
const std::vector<std::uint8_t> kDes3Key = [] {
    std::vector<std::uint8_t> key(kKeyText, kKeyText + 8);
    key.resize(16, 0);
    key.insert(key.end(), kKeyText, kKeyText + 8);
    return key;
}();
const std::vector<std::uint8_t> kIdeaKey(kKeyText, kKeyText + 16);

const TypeRow kTypes[] = {
    {0, "DES-ECB", GCRY_CIPHER_DES, true, "DES-ECB encrypt"},
    {1, "DES-ECB", GCRY_CIPHER_DES, false, "DES-ECB decrypt"},
    {2, "DES-EDE3-ECB", GCRY_CIPHER_3DES, false, "DES-EDE3-ECB decrypt"},
    {3, "DES-EDE3-ECB", GCRY_CIPHER_3DES, true, "DES-EDE3-ECB encrypt"},
    {6, nullptr, GCRY_CIPHER_IDEA, false, "IDEA-ECB decrypt"},
    {7, nullptr, GCRY_CIPHER_IDEA, true, "IDEA-ECB encrypt"},
};

const std::vector<std::uint8_t>& peerKey(const TypeRow& row) {
    if (row.gcrypt == GCRY_CIPHER_DES) return kDesKey;
    return row.gcrypt == GCRY_CIPHER_3DES ? kDes3Key : kIdeaKey;
}

// One des_encrypt_bit_field call with the plain key text, as an outside caller
// makes it: key padding, engine set-up and all blocks.
void bufferOurs(benchmark::State& state, std::uint16_t type) {
    SetPassWdType(2);
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto input = randomBytes(size, 3);
    std::vector<std::uint8_t> output(size);
    char key[sizeof kKeyText];
    std::memcpy(key, kKeyText, sizeof key);
    const auto length = static_cast<std::uint16_t>(size);
    const auto capacity = static_cast<std::uint16_t>(size);
    std::uint16_t outputLength = 0;
    std::int16_t status = 0;
    for (auto _ : state) {
        des_encrypt_bit_field(input.data(), &length, output.data(), &capacity, &outputLength, key,
                              &type, &status);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    if (status != 0) state.SkipWithError("the buffer cipher refused the call");
    SetPassWdType(1);
    qrn::bench::countBytes(state);
}

void opensslPerCall(benchmark::State& state, const TypeRow& row) {
    qrn::bench::loadLegacyProvider();
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, row.openssl, nullptr);
    if (cipher == nullptr) {
        state.SkipWithError("OpenSSL cipher not available");
        return;
    }
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto input = randomBytes(size, 3);
    std::vector<std::uint8_t> output(size + 32);
    int written = 0;
    for (auto _ : state) {
        EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
        EVP_CipherInit_ex2(ctx, cipher, peerKey(row).data(), nullptr, row.encrypt ? 1 : 0, nullptr);
        EVP_CIPHER_CTX_set_padding(ctx, 0);
        EVP_CipherUpdate(ctx, output.data(), &written, input.data(), static_cast<int>(size));
        EVP_CIPHER_CTX_free(ctx);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    EVP_CIPHER_free(cipher);
    qrn::bench::countBytes(state);
}

void gcryptPerCall(benchmark::State& state, const TypeRow& row) {
    gcry_check_version(nullptr);
    const auto size = static_cast<std::size_t>(state.range(0));
    const auto input = randomBytes(size, 3);
    std::vector<std::uint8_t> output(size);
    const auto& key = peerKey(row);
    for (auto _ : state) {
        gcry_cipher_hd_t handle = nullptr;
        gcry_cipher_open(&handle, row.gcrypt, GCRY_CIPHER_MODE_ECB, 0);
        // libgcrypt refuses weak DES keys unless told otherwise; the zero K2 of
        // the buffer cipher's triple DES is one.
        gcry_cipher_ctl(handle, GCRYCTL_SET_ALLOW_WEAK_KEY, nullptr, 1);
        gcry_cipher_setkey(handle, key.data(), key.size());
        if (row.encrypt) {
            gcry_cipher_encrypt(handle, output.data(), size, input.data(), size);
        } else {
            gcry_cipher_decrypt(handle, output.data(), size, input.data(), size);
        }
        gcry_cipher_close(handle);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    qrn::bench::countBytes(state);
}

void registerType(const TypeRow& row) {
    const std::string work = std::string(row.work) + " keyed per call";
    std::vector<std::string> peers;
    const std::vector<std::int64_t> sizes(std::begin(kBufferSizes), std::end(kBufferSizes));
    if (row.openssl != nullptr) {
        peers.push_back("OpenSSL " + work);
        benchmark::RegisterBenchmark(peers.back().c_str(), [&row](benchmark::State& s) {
            opensslPerCall(s, row);
        })->ArgsProduct({sizes});
    }
    peers.push_back("libgcrypt " + work);
    benchmark::RegisterBenchmark(peers.back().c_str(), [&row](benchmark::State& s) {
        gcryptPerCall(s, row);
    })->ArgsProduct({sizes});
    const std::string ours = "buffer type " + std::to_string(row.type);
    benchmark::RegisterBenchmark(ours.c_str(), [&row](benchmark::State& s) {
        bufferOurs(s, row.type);
    })->ArgsProduct({sizes});

    for (const std::int64_t size : sizes) {
        const std::string at = "/" + std::to_string(size);
        qrn::bench::registerRatio(ours + " (" + row.work + ") " + std::to_string(size) + " B",
                                  ours + at, peersAt(peers, size));
    }
}

[[maybe_unused]] const bool registered = [] {
    for (const auto& row : kEngines) {
        for (const bool encrypt : {true, false}) registerEngine(row, encrypt);
    }
    for (const auto& row : kTypes) registerType(row);
    return true;
}();

}  // namespace
