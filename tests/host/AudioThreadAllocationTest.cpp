// The built VST3 and VST 2.4 binaries, driven by JUCE's hosting code from a processing thread of
// this test, allocate nothing there: this executable replaces every allocation function (the
// plug-in, loaded later, binds to them) and counts the calls made on that thread while it is armed.
// Under AddressSanitizer, which owns the allocator, the sanitizer's allocation hook counts instead.
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <thread>

// GCC names AddressSanitizer with a macro; clang only answers __has_feature.
#if defined(__SANITIZE_ADDRESS__)
 #define VELVRA_COUNT_THROUGH_SANITIZER 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer)
  #define VELVRA_COUNT_THROUGH_SANITIZER 1
 #endif
#endif
#ifndef VELVRA_COUNT_THROUGH_SANITIZER
 #define VELVRA_COUNT_THROUGH_SANITIZER 0
#endif

namespace
{

// [processing thread] sets it for itself; nothing else reads another thread's copy.
thread_local bool countingThisThread = false;
std::atomic<long> allocations { 0 };
// The callers of the first few counted allocations, for the failure message.
std::array<std::atomic<void*>, 8> callers {};

inline void count (void* caller) noexcept
{
    if (! countingThisThread)
        return;
    const auto n = (size_t) allocations.fetch_add (1, std::memory_order_relaxed);
    if (n < callers.size())
        callers[n].store (caller, std::memory_order_relaxed);
}

} // namespace

#if VELVRA_COUNT_THROUGH_SANITIZER

// From the sanitizer runtime's allocator interface, whose header GCC does not install.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, size_t),
                                                         void (*) (const volatile void*));

namespace
{
void onAllocation (const volatile void*, size_t) { count (nullptr); }
void onRelease (const volatile void*) {}
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (onAllocation, onRelease);
} // namespace

#else

extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void* __libc_valloc (size_t);
void* __libc_pvalloc (size_t);
void __libc_free (void*);

// noinline keeps __builtin_return_address naming the code that asked for the memory.
#define VELVRA_CALLER __builtin_return_address (0)

__attribute__ ((noinline)) void* malloc (size_t size) { count (VELVRA_CALLER); return __libc_malloc (size); }
__attribute__ ((noinline)) void* calloc (size_t n, size_t size) { count (VELVRA_CALLER); return __libc_calloc (n, size); }
__attribute__ ((noinline)) void* realloc (void* p, size_t size) { count (VELVRA_CALLER); return __libc_realloc (p, size); }
__attribute__ ((noinline)) void* reallocarray (void* p, size_t n, size_t size)
{
    count (VELVRA_CALLER);
    if (size != 0 && n > (size_t) -1 / size)
    {
        errno = ENOMEM;
        return nullptr;
    }
    return __libc_realloc (p, n * size);
}
__attribute__ ((noinline)) void* memalign (size_t alignment, size_t size) { count (VELVRA_CALLER); return __libc_memalign (alignment, size); }
__attribute__ ((noinline)) void* aligned_alloc (size_t alignment, size_t size) { count (VELVRA_CALLER); return __libc_memalign (alignment, size); }
__attribute__ ((noinline)) void* valloc (size_t size) { count (VELVRA_CALLER); return __libc_valloc (size); }
__attribute__ ((noinline)) void* pvalloc (size_t size) { count (VELVRA_CALLER); return __libc_pvalloc (size); }
__attribute__ ((noinline)) int posix_memalign (void** result, size_t alignment, size_t size)
{
    count (VELVRA_CALLER);
    if (alignment % sizeof (void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* p = __libc_memalign (alignment, size);
    if (p == nullptr)
        return ENOMEM;
    *result = p;
    return 0;
}
void free (void* p) { __libc_free (p); }
}

namespace
{
void* allocateOrNull (size_t size, size_t alignment) noexcept
{
    size = size != 0 ? size : 1;
    return alignment <= alignof (std::max_align_t) ? __libc_malloc (size) : __libc_memalign (alignment, size);
}

void* allocateOrThrow (size_t size, size_t alignment)
{
    if (void* p = allocateOrNull (size, alignment))
        return p;
    throw std::bad_alloc();
}
} // namespace

// clang-format off
__attribute__ ((noinline)) void* operator new   (size_t n)                                      { count (VELVRA_CALLER); return allocateOrThrow (n, 0); }
__attribute__ ((noinline)) void* operator new[] (size_t n)                                      { count (VELVRA_CALLER); return allocateOrThrow (n, 0); }
__attribute__ ((noinline)) void* operator new   (size_t n, const std::nothrow_t&) noexcept      { count (VELVRA_CALLER); return allocateOrNull (n, 0); }
__attribute__ ((noinline)) void* operator new[] (size_t n, const std::nothrow_t&) noexcept      { count (VELVRA_CALLER); return allocateOrNull (n, 0); }
__attribute__ ((noinline)) void* operator new   (size_t n, std::align_val_t a)                  { count (VELVRA_CALLER); return allocateOrThrow (n, (size_t) a); }
__attribute__ ((noinline)) void* operator new[] (size_t n, std::align_val_t a)                  { count (VELVRA_CALLER); return allocateOrThrow (n, (size_t) a); }
__attribute__ ((noinline)) void* operator new   (size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { count (VELVRA_CALLER); return allocateOrNull (n, (size_t) a); }
__attribute__ ((noinline)) void* operator new[] (size_t n, std::align_val_t a, const std::nothrow_t&) noexcept { count (VELVRA_CALLER); return allocateOrNull (n, (size_t) a); }
void operator delete   (void* p) noexcept                                    { __libc_free (p); }
void operator delete[] (void* p) noexcept                                    { __libc_free (p); }
void operator delete   (void* p, size_t) noexcept                            { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept                            { __libc_free (p); }
void operator delete   (void* p, const std::nothrow_t&) noexcept             { __libc_free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept             { __libc_free (p); }
void operator delete   (void* p, std::align_val_t) noexcept                  { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept                  { __libc_free (p); }
void operator delete   (void* p, size_t, std::align_val_t) noexcept          { __libc_free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept          { __libc_free (p); }
void operator delete   (void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t, const std::nothrow_t&) noexcept { __libc_free (p); }
// clang-format on

#endif

namespace velvra::test
{
namespace
{

constexpr double sampleRate = 48000.0;
constexpr int maxBlockSize = 512;
constexpr int numBlocks = 120;

// Runs the work on a fresh thread of its own, as a host's processing thread (from a pool that
// starts and ends threads as it likes) would run the plug-in, and counts every allocation it makes.
long allocationsOnAFreshThread (const std::function<void()>& work)
{
    allocations = 0;
    for (auto& c : callers)
        c = nullptr;
    std::thread thread ([&] {
        countingThisThread = true;
        work();
        countingThisThread = false;
    });
    thread.join();
    return allocations.load();
}

// Names the code behind the first counted allocations: which binary, which function.
std::string describeCallers()
{
    std::string text;
    for (auto& c : callers)
        if (void* address = c.load())
        {
            Dl_info info {};
            const bool known = dladdr (address, &info) != 0;
            text += "\n  from ";
            text += known && info.dli_fname != nullptr ? info.dli_fname : "?";
            text += ": ";
            text += known && info.dli_sname != nullptr ? info.dli_sname : "?";
            if (known)
                text += " (+0x" + juce::String::toHexString ((juce::pointer_sized_int) ((char*) address - (char*) info.dli_fbase)).toStdString() + ")";
        }
    return text;
}

// What the host does on its processing thread: blocks of audio, and whatever it changes in between.
// Parameters are looked up by name beforehand: asking a VST 2.4 plug-in for a name allocates in the host.
struct Session
{
    juce::AudioPluginInstance& instance;
    Format format;
    juce::Array<juce::AudioProcessorParameter*> parameters = pluginParameters (instance);
    juce::AudioProcessorParameter& oversample = findParameter (instance, "oversample");
    juce::AudioProcessorParameter& resolution = findParameter (instance, "resolution");
    juce::AudioProcessorParameter& wet = findParameter (instance, "wet");
    juce::AudioBuffer<float> storage { 2, maxBlockSize };
    juce::MidiBuffer midi;
    std::minstd_rand random { 7 };

    float uniform() { return std::uniform_real_distribution<float> (0.0f, 1.0f) (random); }

    void processBlock (int numSamples)
    {
        // A view of the first samples: a buffer referring to existing channels allocates nothing.
        juce::AudioBuffer<float> block (storage.getArrayOfWritePointers(), 2, numSamples);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (c, i, 0.5f * (uniform() - 0.5f));
        instance.processBlock (block, midi);
    }

    // The first block of a thread brings a parameter change, so whatever a thread does once in its
    // life is counted too: the dynamic loader allocates a thread's block of a loaded library's
    // dynamic thread-local variables when the library first touches one, and a per-thread holder
    // made on first use allocates as well; the wrappers' flags for parameter changes are both.
    void changeForTheFirstBlock()
    {
        const float value = wet.getValue();
        wet.setValue (value < 0.5f ? 1.0f : 0.0f);
    }
};

struct Scenario
{
    const char* name;
    // [message thread] before the instance is prepared.
    std::function<void (Session&)> setUp;
    // [processing thread] before each block; returns the block's size.
    std::function<int (Session&, int block)> beforeBlock;
};

int fullBlock (Session&, int) { return maxBlockSize; }

// The last choice of each: 4x oversampling, ultra resolution.
void heaviestSetting (Session& s)
{
    s.oversample.setValueNotifyingHost (1.0f);
    s.resolution.setValueNotifyingHost (1.0f);
    EXPECT_EQ (s.oversample.getCurrentValueAsText(), "4x");
    EXPECT_EQ (s.resolution.getCurrentValueAsText(), "ultra");
}

const Scenario scenarios[] {
    { "defaults", [] (Session&) {}, fullBlock },
    { "heaviest setting", heaviestSetting, fullBlock },
    { "every parameter automated between blocks", [] (Session&) {},
      [] (Session& s, int) {
          for (auto* p : s.parameters)
              p->setValue (s.uniform());
          return maxBlockSize;
      } },
    { "oversampling and resolution changed", [] (Session&) {},
      [] (Session& s, int block) {
          // Each of the nine combinations in turn, every third block.
          const int combination = (block / 3) % 9;
          s.oversample.setValue ((float) (combination % 3) / 2.0f);
          s.resolution.setValue ((float) (combination / 3) / 2.0f);
          return maxBlockSize;
      } },
    { "host bypass switched", [] (Session&) {},
      [] (Session& s, int block) {
          if (block % 5 == 0)
              setHostBypass (s.instance, s.format, block % 10 == 0);
          return maxBlockSize;
      } },
    { "varying block sizes", heaviestSetting,
      [] (Session&, int block) {
          constexpr int sizes[] { 1, maxBlockSize, 37, 256, 2, maxBlockSize - 1, 100, 64, 3, 480 };
          return sizes[(size_t) block % std::size (sizes)];
      } },
};

struct Case
{
    Format format;
    const Scenario* scenario;
};

class AudioThreadAllocation : public ::testing::TestWithParam<Case>
{
};

TEST_P (AudioThreadAllocation, NoneWhileProcessing)
{
    const auto [format, scenario] = GetParam();
    auto instance = loadPlugin (format, sampleRate, maxBlockSize);
    ASSERT_NE (instance, nullptr);

    Session session { *instance, format };
    scenario->setUp (session);
    instance->prepareToPlay (sampleRate, maxBlockSize);
    // JUCE's VST3 host allocates its queue of parameter changes at an instance's first change,
    // whichever thread makes it: that is the test host's own, so it happens here, before counting.
    session.changeForTheFirstBlock();
    session.processBlock (maxBlockSize);

    const long counted = allocationsOnAFreshThread ([&] {
        session.changeForTheFirstBlock();
        for (int block = 0; block < numBlocks; ++block)
            session.processBlock (scenario->beforeBlock (session, block));
    });
    EXPECT_EQ (counted, 0) << scenario->name << describeCallers();
    instance->releaseResources();
}

TEST (AudioThreadAllocation, CounterSeesAllocationsOnThatThreadOnly)
{
    // Under the sanitizer the hook must be in place before anything can be counted.
#if VELVRA_COUNT_THROUGH_SANITIZER
    ASSERT_NE (hooksInstalled, 0);
#endif
    // Kept through volatile pointers: the compiler may drop an allocation that is freed at once.
    const long counted = allocationsOnAFreshThread ([] {
        std::vector<double>* volatile vector = new std::vector<double> (100);
        delete vector;
        void* volatile block = std::malloc (10);
        std::free (block);
        void* aligned = nullptr;
        ASSERT_EQ (posix_memalign (&aligned, 64, 100), 0);
        std::free (aligned);
        void* volatile alignedObject = ::operator new (sizeof (double), std::align_val_t (64));
        ::operator delete (alignedObject, std::align_val_t (64));
    });
    EXPECT_EQ (counted, 5) << "the vector and its elements, malloc, posix_memalign, aligned new";
}

std::vector<Case> casesFor (Format format)
{
    std::vector<Case> cases;
    for (const auto& s : scenarios)
        cases.push_back ({ format, &s });
    return cases;
}

std::string caseName (const ::testing::TestParamInfo<Case>& info)
{
    std::string name;
    for (const char* c = info.param.scenario->name; *c != 0; ++c)
        if (std::isalnum ((unsigned char) *c))
            name += *c;
    return name;
}

INSTANTIATE_TEST_SUITE_P (Vst3, AudioThreadAllocation, ::testing::ValuesIn (casesFor (Format::vst3)), caseName);
INSTANTIATE_TEST_SUITE_P (Vst2, AudioThreadAllocation, ::testing::ValuesIn (casesFor (Format::vst2)), caseName);

} // namespace
} // namespace velvra::test
