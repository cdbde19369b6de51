// What every fuzz target shares: the JUCE message thread on the fuzzer's own thread (so preset
// names reach their listeners at once instead of piling up as messages), and folder roots in a
// temporary folder, so nothing a target writes touches the machine's settings or presets.
#pragma once

#include "../processor/StateTestSupport.h"

#include <cstddef>
#include <cstdlib>
#include <cstdint>

namespace velvra::fuzz
{

/** Every run writes files: in memory they cost a fraction of what a disk's journal does. */
inline juce::File fastTemporaryFolder()
{
    const juce::File memory ("/dev/shm");
    return memory.isDirectory() && memory.hasWriteAccess() ? memory
                                                           : juce::File::getSpecialLocation (juce::File::tempDirectory);
}

struct Environment
{
    juce::ScopedJuceInitialiser_GUI messageThread;
    test::TemporaryRoots roots { fastTemporaryFolder() };
};

/** The one environment of the process, made on first use. The targets' processors live until
    the process ends, so the environment is never destroyed; only its folders are removed. */
inline Environment& environment()
{
    static auto* const instance = []
    {
        auto* made = new Environment();
        std::atexit ([] { environment().roots.get().commonApplicationData.getParentDirectory().deleteRecursively(); });
        return made;
    }();
    return *instance;
}

} // namespace velvra::fuzz
