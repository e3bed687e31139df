// Entry point of qrncrypto_bench: runs every registered benchmark with OpenSSL
// native, again in a child process with OpenSSL portable, then prints the ratio
// table of the registered pairs (see openssl_modes.h).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "openssl_modes.h"

// Declared here so runPortableChild can copy the parent's environment for the child.
extern char** environ;

namespace qrn::bench {
namespace {

// Its value is the file descriptor of the pipe's write end. Its presence marks the process as the
// portable child.
constexpr const char* kChildFlag = "--qrn_portable_results_fd=";

// Switched to Portable only in the child; other files read it through openSslMode().
OpenSslMode currentMode = OpenSslMode::Native;

// Benchmark name -> CPU nanoseconds per iteration (median over repetitions). CPU
// time rather than wall time, because the build machine is shared and busy.
using Timings = std::map<std::string, double>;

// Keeps a per-benchmark CPU time for the ratio table, and still prints the usual console output.
class RecordingReporter : public benchmark::ConsoleReporter {
public:
    // Colour only on a terminal, so saved output stays plain text.
    RecordingReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred) continue;
            // The adjusted CPU time is per iteration and in the run's own unit; dividing by the
            // unit multiplier gives seconds. For example, 1500 µs becomes 1500 / 1e6 × 1e9 = 1.5e6
            // ns.
            const double ns =
                run.GetAdjustedCPUTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            // Individual repetitions are kept as samples. Of the aggregates, only the median is
            // used; mean and stddev are ignored.
            if (run.run_type == Run::RT_Iteration) {
                samples_[run.run_name.str()].push_back(ns);
            } else if (run.aggregate_name == "median") {
                reportedMedians_[run.run_name.str()] = ns;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // With --benchmark_report_aggregates_only only the aggregates arrive.
    Timings timings() const {
        Timings result = reportedMedians_;
        // The vector is taken by value, so sorting leaves samples_ untouched in this const method.
        // For an even count the upper middle is used: with 4 samples, index 2. Samples override a
        // reported median under the same name.
        for (auto [name, values] : samples_) {
            std::sort(values.begin(), values.end());
            result[name] = values[values.size() / 2];
        }
        return result;
    }

private:
    std::map<std::string, std::vector<double>> samples_;
    Timings reportedMedians_;
};

Timings runBenchmarks(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it recognises; anything left over is an unknown argument, and
    // the program exits with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) std::exit(1);
    RecordingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return reporter.timings();
}

void writeTimings(int fd, const Timings& timings) {
    std::ostringstream text;
    // Seventeen significant digits let a double survive the text round trip to the parent
    // unchanged.
    text.precision(17);
    for (const auto& [name, ns] : timings) text << name << '\t' << ns << '\n';
    const std::string bytes = text.str();
    // Loops over partial writes. On an error it stops, and the parent receives only the lines
    // already written.
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

Timings parseTimings(const std::string& text) {
    Timings timings;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        const auto tab = line.find('\t');
        // Lines without a tab are skipped.
        if (tab != std::string::npos)
            timings[line.substr(0, tab)] = std::stod(line.substr(tab + 1));
    }
    return timings;
}

// Starts this program again with OpenSSL's AES-NI and SHA extensions masked, with
// the same benchmark arguments, and collects its timings through a pipe.
Timings runPortableChild(const std::vector<std::string>& args) {
    int pipeFds[2];
    // If the pipe cannot be made, the result is empty timings, and every portable ratio shows "-".
    if (pipe(pipeFds) != 0) return {};

    std::vector<std::string> childArgs = args;
    // The child inherits the write end, because pipe() sets no close-on-exec, and finds its number
    // through this flag.
    childArgs.push_back(kChildFlag + std::to_string(pipeFds[1]));
    std::vector<char*> argv;
    for (auto& arg : childArgs) argv.push_back(arg.data());
    argv.push_back(nullptr);

    std::vector<std::string> envStrings;
    for (char** e = environ; *e != nullptr; ++e) {
        // 16 is the length of "OPENSSL_ia32cap=". Any inherited value is dropped, so the child
        // sees only the portable setting.
        if (std::strncmp(*e, "OPENSSL_ia32cap=", 16) != 0) envStrings.emplace_back(*e);
    }
    envStrings.push_back(std::string("OPENSSL_ia32cap=") + kPortableCapabilities);
    std::vector<char*> envp;
    for (auto& entry : envStrings) envp.push_back(entry.data());
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child does not need the read end.
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    // Flushes the native output first, so it appears before the child's console output.
    std::fflush(stdout);
    pid_t child = 0;
    // Runs the same executable again (Linux /proc).
    const int spawned =
        posix_spawn(&child, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent must close its own write end; otherwise read below would never see end-of-file
    // after the child exits.
    close(pipeFds[1]);

    std::string text;
    if (spawned == 0) {
        char buffer[4096];
        ssize_t n;
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0) text.append(buffer, n);
        int status = 0;
        // Reaps the child; its exit status is not checked.
        waitpid(child, &status, 0);
    } else {
        std::fprintf(stderr, "could not start the portable run: %s\n", std::strerror(spawned));
    }
    close(pipeFds[0]);
    return parseTimings(text);
}

// The time of the fastest peer that ran, among those named in `theirs`; 0 when
// none ran.
double fastestPeer(const Timings& run, const std::string& theirs) {
    double best = 0;
    std::istringstream names(theirs);
    std::string name;
    while (std::getline(names, name, kPeerSeparator)) {
        const auto found = run.find(name);
        // Peers that are missing from the run, because they were filtered out or hit an error, are
        // passed over.
        if (found != run.end() && (best == 0 || found->second < best)) best = found->second;
    }
    return best;
}

std::string formatRatio(const Timings& run, const RatioPair& pair) {
    const auto ours = run.find(pair.ours);
    const double theirs = fastestPeer(run, pair.theirs);
    // "-" marks a pair without a usable time on either side.
    if (ours == run.end() || theirs <= 0 || ours->second <= 0) return "-";
    char text[32];
    // Their time divided by ours: with a peer at 3000 ns and ours at 2000 ns, the result is 1.50,
    // which means ours is faster.
    std::snprintf(text, sizeof text, "%.2f", theirs / ours->second);
    return text;
}

void printRatioTable(const Timings& native, const Timings& portable) {
    std::printf("\nSpeed ratios by CPU time, ours / theirs (above 1.00: ours is faster)\n\n");
    std::printf("| Pair | OpenSSL native | OpenSSL portable (%s) |\n", kPortableCapabilities);
    std::printf("|---|---|---|\n");
    // Rows are printed in registration order.
    for (const auto& pair : ratioPairs()) {
        const std::string nativeRatio = formatRatio(native, pair);
        const std::string portableRatio = formatRatio(portable, pair);
        // A pair that the benchmark filter left out.
        if (nativeRatio == "-" && portableRatio == "-") continue;
        std::printf("| %s | %s | %s |\n", pair.label.c_str(), nativeRatio.c_str(),
                    portableRatio.c_str());
    }
}

}  // namespace

OpenSslMode openSslMode() {
    return currentMode;
}

std::vector<RatioPair>& ratioPairs() {
    // A function-local static, so registrations from other files' static initialisers find it
    // constructed, whatever the order in which those files initialise.
    static std::vector<RatioPair> pairs;
    return pairs;
}

}  // namespace qrn::bench

int main(int argc, char** argv) {
    using namespace qrn::bench;
    std::vector<std::string> args;
    int resultsFd = -1;
    // The scan starts at 0, so the program name stays first in args, where Initialize and the
    // child expect it.
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], kChildFlag, std::strlen(kChildFlag)) == 0) {
            resultsFd = std::atoi(argv[i] + std::strlen(kChildFlag));
        } else {
            args.emplace_back(argv[i]);
        }
    }
    std::vector<char*> benchArgv;
    for (auto& arg : args) benchArgv.push_back(arg.data());
    benchArgv.push_back(nullptr);
    // The child is given this copy of the original list, not benchArgv, from which Initialize
    // removes the flags it consumes.
    const auto benchArgs = args;

    // In the child, the timings go to the parent through the pipe, and no table is printed.
    if (resultsFd >= 0) {
        currentMode = OpenSslMode::Portable;
        writeTimings(resultsFd, runBenchmarks(static_cast<int>(args.size()), benchArgv.data()));
        return 0;
    }

    std::printf("== OpenSSL native ==\n");
    const Timings native = runBenchmarks(static_cast<int>(args.size()), benchArgv.data());
    // Nothing was timed (a filter matched nothing, or only a listing was asked for).
    if (native.empty()) return 0;
    std::printf("\n== OpenSSL portable: OPENSSL_ia32cap=%s ==\n", kPortableCapabilities);
    const Timings portable = runPortableChild(benchArgs);
    printRatioTable(native, portable);
    return 0;
}
