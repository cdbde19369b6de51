// Speed of the engine's real FFT against FFTW 3 (double precision, FFTW_MEASURE plans, r2c and c2r)
// in the same run, at the engine's FFT sizes N, and of its cosine transform of N/2 + 1 points (the
// size the minimum-phase filter uses) against FFTW's REDFT00, which differs from it only by the
// factor 1/(2·(N/2)); it ends with a table of the ratios own/FFTW.
//
// Each benchmark compares one transform at one size. Its loop alternates short blocks of the own
// transform, of FFTW's and of the bare copy of the input, so that drifts in the machine's speed hit
// all three alike. Every transform first restores its input (an in-place transform destroys it,
// and so does FFTW's c2r) so that every run transforms the same finite data; the copy's time is
// subtracted from both sides. The table takes the median over the repetitions.
#include "DspMatrix.h"
#include "Fft.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{

constexpr int sizes[] = { 4096, 8192, 16384, 32768 };
constexpr int transformsPerBlock = 16;

// The data of one size, the engine's own in the engine's own matrix: a stereo spectrum, two rows of
// n + 2 doubles, each starting on a cache line, so that the bench follows whatever layout the
// engine gives its rows. The own transforms take the two rows in turn, as a frame takes the two
// channels. FFTW's arrays come from fftw_alloc, aligned as FFTW's users hold them.
struct Case
{
    explicit Case (int size)
        : n (size), signal ((std::size_t) n + 2), spectrum ((std::size_t) n + 2), logMagnitudes ((std::size_t) n / 2 + 1)
    {
        rows.setSize (n + 2, 2);
        fftwReal = fftw_alloc_real ((std::size_t) n + 2);
        fftwComplex = fftw_alloc_complex ((std::size_t) n / 2 + 1);
        fftwCosine = fftw_alloc_real ((std::size_t) n / 2 + 1);
        // Planning with FFTW_MEASURE overwrites the arrays, so the data is filled in afterwards.
        forwardPlan = fftw_plan_dft_r2c_1d (n, fftwReal, fftwComplex, FFTW_MEASURE);
        inversePlan = fftw_plan_dft_c2r_1d (n, fftwComplex, fftwReal, FFTW_MEASURE);
        cosinePlan = fftw_plan_r2r_1d (n / 2 + 1, fftwCosine, fftwCosine, FFTW_REDFT00, FFTW_MEASURE);

        std::mt19937 random (1);
        std::uniform_real_distribution<double> uniform (-1.0, 1.0);
        for (int i = 0; i < n; ++i)
            signal[(std::size_t) i] = uniform (random);
        spectrum = signal;
        velvra::forwardRealFft (spectrum.data(), n);
        std::memcpy (fftwReal, signal.data(), copyBytes());
        fftw_execute (forwardPlan);
        const auto* complexValues = reinterpret_cast<const double*> (fftwComplex);
        fftwSpectrum.assign (complexValues, complexValues + n + 2);
        for (std::size_t k = 0; k < logMagnitudes.size(); ++k)
            logMagnitudes[k] = std::log (std::hypot (spectrum[2 * k], k == 0 ? 0.0 : spectrum[2 * k + 1]) + 1e-9);
    }

    ~Case()
    {
        fftw_destroy_plan (forwardPlan);
        fftw_destroy_plan (inversePlan);
        fftw_destroy_plan (cosinePlan);
        fftw_free (fftwReal);
        fftw_free (fftwComplex);
        fftw_free (fftwCosine);
    }

    Case (const Case&) = delete;
    Case& operator= (const Case&) = delete;

    // Every copy moves n + 2 doubles: the engine's row length, and FFTW's n/2 + 1 complex values.
    std::size_t copyBytes() const { return sizeof (double) * ((std::size_t) n + 2); }
    std::size_t cosineBytes() const { return sizeof (double) * logMagnitudes.size(); }

    void ownForward()
    {
        velvra::forwardRealFft (copyOnly(), n);
    }

    void ownInverse()
    {
        double* row = nextRow();
        std::memcpy (row, spectrum.data(), copyBytes());
        velvra::inverseRealFft (row, n);
    }

    void fftwForward()
    {
        std::memcpy (fftwReal, signal.data(), copyBytes());
        fftw_execute (forwardPlan);
    }

    void fftwInverse()
    {
        std::memcpy (fftwComplex, fftwSpectrum.data(), copyBytes());
        fftw_execute (inversePlan);
    }

    void ownCosine()
    {
        velvra::cosineTransform (copyCosineOnly(), n / 2);
    }

    void fftwCosineTransform()
    {
        std::memcpy (fftwCosine, logMagnitudes.data(), cosineBytes());
        fftw_execute (cosinePlan);
    }

    // The first row and the second, in turn.
    double* nextRow()
    {
        useSecondRow = ! useSecondRow;
        return rows.getRowPointer (useSecondRow ? 1 : 0);
    }

    double* copyOnly() { return static_cast<double*> (std::memcpy (nextRow(), signal.data(), copyBytes())); }
    double* copyCosineOnly() { return static_cast<double*> (std::memcpy (nextRow(), logMagnitudes.data(), cosineBytes())); }

    int n;
    std::vector<double> signal, spectrum, fftwSpectrum, logMagnitudes;
    velvra::DspMatrix rows;
    bool useSecondRow = false;
    double* fftwReal = nullptr;
    double* fftwCosine = nullptr;
    fftw_complex* fftwComplex = nullptr;
    fftw_plan forwardPlan = nullptr, inversePlan = nullptr, cosinePlan = nullptr;
};

Case& caseOf (int n)
{
    static std::map<int, Case> cases;
    return cases.try_emplace (n, n).first->second;
}

template <typename Body>
double secondsForBlock (Body&& body)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < transformsPerBlock; ++i)
    {
        body();
        benchmark::ClobberMemory();
    }
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

void compare (benchmark::State& state, Case& c, void (Case::*own)(), void (Case::*fftw)(), double* (Case::*copy)())
{
    double ownSeconds = 0.0, fftwSeconds = 0.0, copySeconds = 0.0;
    long long blocks = 0;
    for (auto _ : state)
    {
        ownSeconds += secondsForBlock ([&] { (c.*own)(); });
        fftwSeconds += secondsForBlock ([&] { (c.*fftw)(); });
        copySeconds += secondsForBlock ([&] { (c.*copy)(); });
        ++blocks;
    }
    const double microsecondsPerTransform = 1e6 / ((double) blocks * transformsPerBlock);
    state.counters["own_us"] = (ownSeconds - copySeconds) * microsecondsPerTransform;
    state.counters["fftw_us"] = (fftwSeconds - copySeconds) * microsecondsPerTransform;
    state.counters["ratio"] = (ownSeconds - copySeconds) / (fftwSeconds - copySeconds);
}

// Keeps the median counters of every benchmark, keyed by its name ("forward/4096"), besides
// printing the usual console report.
class MedianCollector : public benchmark::ConsoleReporter
{
public:
    using Counters = std::map<std::string, double>;

    void ReportRuns (const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                for (const auto& [name, counter] : run.counters)
                    medians[run.run_name.function_name][name] = counter.value;
        ConsoleReporter::ReportRuns (runs);
    }

    double median (const std::string& benchmark, const std::string& counter) const
    {
        const auto found = medians.find (benchmark);
        return found == medians.end() || found->second.count (counter) == 0 ? NAN : found->second.at (counter);
    }

private:
    std::map<std::string, Counters> medians;
};

void printRatios (const MedianCollector& collector)
{
    std::printf ("\nMedian time per transform in microseconds, copy of the input subtracted:\n");
    std::printf ("%8s  %10s %10s %7s  %10s %10s %7s  %10s %10s %7s\n", "n", "forward", "FFTW r2c", "ratio", "inverse", "FFTW c2r",
                 "ratio", "cosine", "REDFT00", "ratio");
    for (int n : sizes)
    {
        std::printf ("%8d", n);
        for (const char* transform : { "forward/", "inverse/", "cosine/" })
        {
            const std::string name = transform + std::to_string (n);
            std::printf ("  %10.2f %10.2f %7.2f", collector.median (name, "own_us"), collector.median (name, "fftw_us"),
                         collector.median (name, "ratio"));
        }
        std::printf ("\n");
    }
    std::printf ("(cosine: the transform of n/2 + 1 points that a frame of FFT size n uses)\n");
}

} // namespace

int main (int argc, char** argv)
{
    for (int n : sizes)
    {
        Case& c = caseOf (n);
        benchmark::RegisterBenchmark (("forward/" + std::to_string (n)).c_str(), compare, std::ref (c), &Case::ownForward,
                                      &Case::fftwForward, &Case::copyOnly);
        benchmark::RegisterBenchmark (("inverse/" + std::to_string (n)).c_str(), compare, std::ref (c), &Case::ownInverse,
                                      &Case::fftwInverse, &Case::copyOnly);
        benchmark::RegisterBenchmark (("cosine/" + std::to_string (n)).c_str(), compare, std::ref (c), &Case::ownCosine,
                                      &Case::fftwCosineTransform, &Case::copyCosineOnly);
    }

    // Defaults that the command line may override (later flags win).
    std::vector<char*> args { argv[0] };
    std::string defaults[] = { "--benchmark_repetitions=9", "--benchmark_min_time=0.2",
                               "--benchmark_enable_random_interleaving=true", "--benchmark_report_aggregates_only=true" };
    for (std::string& flag : defaults)
        args.push_back (flag.data());
    for (int i = 1; i < argc; ++i)
        args.push_back (argv[i]);
    int count = (int) args.size();
    benchmark::Initialize (&count, args.data());

    MedianCollector collector;
    benchmark::RunSpecifiedBenchmarks (&collector);
    printRatios (collector);
    benchmark::Shutdown();
    return 0;
}
