// Protected file write and read through the library's exports, beside a
// reference implementation of the same file format on OpenSSL that takes the
// same steps (temporary file, sync, rename). Sizes from 1 KiB to the largest
// text show how both grow.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "access_code.h"
#include "qrnsecurity/qrnsecurity.h"

namespace {

using Bytes = std::vector<unsigned char>;

// The AES block size in bytes; EcbCipher::block always works on exactly this many.
constexpr std::size_t kBlock = 16;
// Upper-case hexadecimal digits indexed by a nibble, used for the key, the cipher text and the
// random filler.
const char kDigits[] = "0123456789ABCDEF";

// A private folder, removed at exit. On tmpfs a sync costs nothing, which
// leaves the library's own work; on the disk the sync dominates.
class ScratchDir {
public:
    // mkdtemp replaces the six X characters in place and creates the folder, so the string is
    // changed through data() before it is kept.
    explicit ScratchDir(const std::filesystem::path& parent) {
        std::string pattern = (parent / "qrnsecurity-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
    }
    ~ScratchDir() { std::filesystem::remove_all(path_); }
    std::string file(const char* name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// A function-local static, created on first use and removed at exit. It uses /dev/shm when present
// and the temporary folder otherwise.
const ScratchDir& memory_dir() {
    static const ScratchDir dir(std::filesystem::is_directory("/dev/shm")
                                    ? std::filesystem::path("/dev/shm")
                                    : std::filesystem::temp_directory_path());
    return dir;
}

// If the temporary folder is itself tmpfs, this measures memory rather than disk.
const ScratchDir& disk_dir() {
    static const ScratchDir dir(std::filesystem::temp_directory_path());
    return dir;
}

// Number 4321 on today's local date. It is called inside the timed loops, so its cost is counted
// and a run that crosses midnight keeps a valid code.
std::string access_code() {
    return qrn::build_access_code(4321, qrn::local_date(std::time(nullptr)));
}

Bytes text_of(std::size_t length) {
    Bytes text(length);
    // Printable bytes 0x20 to 0x79, repeating every 90.
    for (std::size_t i = 0; i < length; ++i) text[i] = static_cast<unsigned char>(' ' + i % 90);
    return text;
}

// ---- Reference: the same format on OpenSSL ----

class EcbCipher {
public:
    // Padding is off, so each block() call transforms one whole 16-byte block in place and nothing
    // is held back.
    EcbCipher(const unsigned char* key, bool encrypt)
        : ctx_(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free) {
        EVP_CipherInit_ex(ctx_.get(), EVP_aes_128_ecb(), nullptr, key, nullptr, encrypt ? 1 : 0);
        EVP_CIPHER_CTX_set_padding(ctx_.get(), 0);
    }
    void block(unsigned char* data) {
        int produced = 0;
        EVP_CipherUpdate(ctx_.get(), data, &produced, data, kBlock);
    }

private:
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx_;
};

// Encrypts whole blocks, then encrypts the last 16 bytes again over any tail, overlapping bytes
// already encrypted. For 20 bytes that is 0..15, then 4..19. The data must be at least 16 bytes
// long.
void reference_encrypt(Bytes& data, const unsigned char* key) {
    EcbCipher cipher(key, true);
    std::size_t offset = 0;
    for (; data.size() - offset >= kBlock; offset += kBlock) cipher.block(&data[offset]);
    if (offset != data.size()) cipher.block(&data[data.size() - kBlock]);
}

// Reverses reference_encrypt: whole blocks up to the last two, then the overlapping final block,
// then the block at offset. For 20 bytes that is 4..19, then 0..15. For 1024 bytes the loop stops
// at 1008 and, with exactly one block left, skips the tail step.
void reference_decrypt(Bytes& data, const unsigned char* key) {
    EcbCipher cipher(key, false);
    std::size_t offset = 0;
    for (; data.size() - offset >= 2 * kBlock; offset += kBlock) cipher.block(&data[offset]);
    if (data.size() - offset != kBlock) cipher.block(&data[data.size() - kBlock]);
    cipher.block(&data[offset]);
}

// Lays out the store's format. For 1024 bytes the source is 32 + 2048 = 2080 hex characters, and
// the file is 5 + 4 * 2080 = 8325 bytes, which is 133 + 8L.
void reference_write(const std::string& path, const Bytes& plain) {
    unsigned char key[16];
    RAND_bytes(key, sizeof key);
    std::string source;
    for (unsigned char b : key) source += {kDigits[b >> 4], kDigits[b & 15]};
    Bytes cipher = plain;
    // The key is the hex text itself, not the random bytes; AES-128 takes its first 16 characters.
    reference_encrypt(cipher, reinterpret_cast<const unsigned char*>(source.data()));
    for (unsigned char b : cipher) source += {kDigits[b >> 4], kDigits[b & 15]};

    const std::size_t m = 4 * source.size();
    Bytes file(5 + m);
    std::copy_n("ABAFA", 5, file.begin());
    RAND_bytes(file.data() + 5, int(m));
    // Turns every byte after the magic into a random hex digit, using its low four bits.
    for (std::size_t i = 5; i < file.size(); ++i) file[i] = kDigits[file[i] & 15];
    // Stride 3, the envelope's (m - 9) / n, since (4n - 9) / n is 3 for any n of at least 9.
    for (std::size_t i = 0; i < source.size(); ++i) file[5 + 3 * i] = source[i];
    const int k = source[0];
    char trailer[16];
    // Trailer in the last nine bytes: the first source character, then the count and the stride,
    // each XOR that character.
    std::snprintf(trailer, sizeof trailer, "%c%04d%04d", k, int(source.size()) ^ k, 3 ^ k);
    std::copy_n(trailer, 9, file.end() - 9);

    // The same steps as the store: temporary file, sync, rename, sync the folder.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    // mkstemp picks a unique name in the target's folder, so the rename stays within one folder.
    std::string temporary = folder + "/.reference.XXXXXX";
    const int fd = mkstemp(temporary.data());
    if (write(fd, file.data(), file.size()) != ssize_t(file.size()) || fsync(fd) != 0) std::abort();
    close(fd);
    std::rename(temporary.c_str(), path.c_str());
    // Syncing the folder makes the rename itself durable.
    const int folderFd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    fsync(folderFd);
    close(folderFd);
}

// Ignores the trailer. It takes n = (size - 5) / 4 from the file size and reads the 32 key
// characters and the cipher hex at stride 3, where reference_write put them.
Bytes reference_read(const std::string& path) {
    const int fd = open(path.c_str(), O_RDONLY);
    Bytes file(std::filesystem::file_size(path));
    if (read(fd, file.data(), file.size()) != ssize_t(file.size())) std::abort();
    close(fd);
    const std::size_t n = (file.size() - 5) / 4;
    auto nibble = [](unsigned char c) { return c <= '9' ? c - '0' : c - 'A' + 10; };
    unsigned char key[32];
    for (std::size_t i = 0; i < 32; ++i) key[i] = file[5 + 3 * i];
    Bytes plain((n - 32) / 2);
    for (std::size_t i = 0; i < plain.size(); ++i)
        plain[i] = static_cast<unsigned char>(nibble(file[5 + 3 * (32 + 2 * i)]) << 4 |
                                              nibble(file[5 + 3 * (33 + 2 * i)]));
    reference_decrypt(plain, key);
    return plain;
}

// ---- Benchmarks ----

void StoreWriteIn(benchmark::State& state, const ScratchDir& dir) {
    const std::string path = dir.file("store.dat");
    const Bytes plain = text_of(state.range(0));
    for (auto _ : state) {
        // A fresh copy each iteration, because a successful set_buff_file replaces the buffer with
        // its cipher text.
        Bytes buffer = plain;
        const std::string code = access_code();
        if (set_buff_file(path.c_str(), buffer.data(), int32_t(buffer.size()), code.c_str()) < 0)
            state.SkipWithError("write failed");
    }
    // Counts plain bytes per iteration, and sets N for the O(N) fit that Sizes requests.
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void ReferenceWriteIn(benchmark::State& state, const ScratchDir& dir) {
    const std::string path = dir.file("reference.dat");
    const Bytes plain = text_of(state.range(0));
    for (auto _ : state) reference_write(path, plain);
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void StoreWrite(benchmark::State& state) {
    StoreWriteIn(state, memory_dir());
}
void ReferenceWrite(benchmark::State& state) {
    ReferenceWriteIn(state, memory_dir());
}
void StoreWriteToDisk(benchmark::State& state) {
    StoreWriteIn(state, disk_dir());
}
void ReferenceWriteToDisk(benchmark::State& state) {
    ReferenceWriteIn(state, disk_dir());
}

// Writes the file once before timing. Each iteration reads it back into the same buffer, whose
// size is exactly the text length and so serves as the capacity.
void StoreRead(benchmark::State& state) {
    const std::string path = memory_dir().file("store.dat");
    Bytes buffer = text_of(state.range(0));
    const std::string code = access_code();
    set_buff_file(path.c_str(), buffer.data(), int32_t(buffer.size()), code.c_str());
    for (auto _ : state) {
        const std::string fresh = access_code();
        if (get_buff_file(path.c_str(), buffer.data(), int32_t(buffer.size()), fresh.c_str()) < 0)
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void ReferenceRead(benchmark::State& state) {
    const std::string path = memory_dir().file("reference.dat");
    reference_write(path, text_of(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(reference_read(path));
    state.SetBytesProcessed(state.iterations() * state.range(0));
    state.SetComplexityN(state.range(0));
}

void Sizes(benchmark::internal::Benchmark* b) {
    // 4975 is QRNSEC_MAX_TEXT, the longest text set_buff_file writes.
    for (int length : {1024, 2048, 3072, 4096, 4975}) b->Arg(length);
    b->Complexity(benchmark::oN);
}

BENCHMARK(StoreWrite)->Apply(Sizes);
BENCHMARK(ReferenceWrite)->Apply(Sizes);
BENCHMARK(StoreRead)->Apply(Sizes);
BENCHMARK(ReferenceRead)->Apply(Sizes);
// One size on disk, timed in real time, since waiting for fsync uses no CPU and CPU time would
// hide it.
BENCHMARK(StoreWriteToDisk)->Arg(4096)->UseRealTime();
BENCHMARK(ReferenceWriteToDisk)->Arg(4096)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
