// Proves that the audio-thread operations and the setters never allocate: this binary replaces
// the global allocation functions and counts every call made while the counter is armed.
#include "../EngineDriver.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <utility>

// Each replaced entry point notes the call, then hands the request to glibc's own allocator
// through its __libc_ names, which bypass the replacements and so cannot recurse into them. The
// tests do their setup first, then open an ArmedScope, run the operations and read the counter.
// The counter is shared by the whole process, so an allocation on another thread counts too while
// it is armed. Releasing memory is not counted.
extern "C" void* __libc_malloc (size_t);
extern "C" void* __libc_calloc (size_t, size_t);
extern "C" void* __libc_realloc (void*, size_t);
extern "C" void* __libc_memalign (size_t, size_t);
extern "C" void __libc_free (void*);

namespace
{
    std::atomic<bool> armed { false };
    std::atomic<long> allocations { 0 };

    // Runs inside the allocation functions, so it must not allocate itself; it touches only the
    // two atomics.
    void count() noexcept
    {
        if (armed.load (std::memory_order_relaxed))
            allocations.fetch_add (1, std::memory_order_relaxed);
    }

    struct ArmedScope
    {
        // Resetting before arming starts each scope at zero. Scopes must not nest: the inner one
        // would clear the outer count and disarm it on leaving.
        ArmedScope() { allocations = 0; armed = true; }
        ~ArmedScope() { armed = false; }
    };
}

extern "C" void* malloc (size_t size) { count(); return __libc_malloc (size); }
extern "C" void* calloc (size_t n, size_t size) { count(); return __libc_calloc (n, size); }
extern "C" void* realloc (void* p, size_t size) { count(); return __libc_realloc (p, size); }
extern "C" void free (void* p) { __libc_free (p); }

void* operator new (size_t size)
{
    count();
    // A zero-byte request asks for one byte, because malloc may answer zero with null, which would
    // be thrown here as bad_alloc.
    if (void* p = __libc_malloc (size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// Forwards without counting, so one array allocation adds one, not two.
void* operator new[] (size_t size) { return operator new (size); }
void* operator new (size_t size, const std::nothrow_t&) noexcept { count(); return __libc_malloc (size ? size : 1); }
void* operator new[] (size_t size, const std::nothrow_t&) noexcept { count(); return __libc_malloc (size ? size : 1); }
// The engine's matrices take their storage through the aligned forms.
void* operator new (size_t size, std::align_val_t alignment)
{
    count();
    if (void* p = __libc_memalign ((size_t) alignment, size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void* operator new[] (size_t size, std::align_val_t alignment) { return operator new (size, alignment); }
// Every delete form ends in __libc_free, which also takes blocks from __libc_memalign, so size and
// alignment can be ignored.
void operator delete (void* p) noexcept { __libc_free (p); }
void operator delete[] (void* p) noexcept { __libc_free (p); }
void operator delete (void* p, size_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t) noexcept { __libc_free (p); }
void operator delete (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, std::align_val_t) noexcept { __libc_free (p); }
void operator delete (void* p, size_t, std::align_val_t) noexcept { __libc_free (p); }
void operator delete[] (void* p, size_t, std::align_val_t) noexcept { __libc_free (p); }

using namespace velvra;
using namespace velvra::test;

// Guards the zero checks below, which would pass trivially if the replacements were not in effect.
TEST (NoAllocation, CounterSeesAllocations)
{
    {
        ArmedScope scope;
        auto* p = new std::vector<double> (100);
        delete p;
        EXPECT_GT (allocations.load(), 0);
    }
    // The new scope resets the count, so the vector's allocations cannot satisfy the matrix check.
    ArmedScope scope;
    DspMatrix m;
    m.setSize (10, 2);
    EXPECT_GT (allocations.load(), 0) << "a matrix's aligned storage";
}

TEST (NoAllocation, ReservedMatrixResizesWithoutAllocating)
{
    // Odd and spectrum-row column counts, each with a stride of its own.
    DspMatrix m;
    // Reserved before arming, at the largest column and row counts used below.
    m.reserve (8194, 2);
    ArmedScope scope;
    for (const auto& [columns, rows] : { std::pair { 8194, 2 }, { 4098, 2 }, { 2049, 1 }, { 8193, 2 }, { 1, 2 }, { 8194, 1 } })
        m.setSize (columns, rows);
    EXPECT_EQ (allocations.load(), 0);
}

TEST (NoAllocation, AudioThreadOperationsAndSettersNeverAllocate)
{
    VelvraModule engine (defaultEngineConstants);
    engine.prepare (96000.0, 512, 2);
    Signal audio = noise (2, 512, 0.5);
    processBlock (engine, audio, 0, 512); // warm up outside the armed scope

    ArmedScope scope;
    for (int block = 0; block < 200; ++block)
    {
        engine.setDepth (block % 20);
        engine.setSelectivity ((block % 7) / 7.0);
        engine.setSharpness ((block % 5) / 5.0);
        engine.setStereoLink (0.5);
        engine.setTrim (-1.0);
        engine.setMix (0.9);
        engine.setDelta (block % 13 == 0);
        engine.setBypass (false);
        // Bands 0 to 4 take turns, while the frequency climbs from 300 to 10250 at block 199.
        engine.setBandFrequency (block % 5, 300.0 + 50.0 * block);
        engine.setBandWidth (block % 5, 0.7);
        engine.setBandSensitivity (block % 5, 3.0);
        // The periods 5 and 3 share no factor, so each band is both enabled and disabled: band 0
        // is off at block 0 and on at block 5.
        engine.setBandEnabled (block % 5, block % 3 != 0);
        // Every oversampling × resolution change: a reconfigure on the audio thread.
        engine.setOversampling ((block / 10) % 3);
        // Oversampling steps every 10 blocks and resolution every 30, so the first 90 blocks pass
        // through all nine pairs; block 45 sets 1 and 1.
        engine.setResolution ((block / 30) % 3);
        processBlock (engine, audio, 0, 512, block % 11 == 0, bothDrives[block % 2]);
        engine.refreshDisplay();
        (void) engine.getBinFrequency (10);
    }
    EXPECT_EQ (allocations.load(), 0);
}
