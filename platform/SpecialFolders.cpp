// Resolution of the plug-in's folder roots, with a process-wide override for tests.
#include "SpecialFolders.h"

#include <mutex>

namespace velvra
{

namespace
{
    std::mutex overrideLock;
    // Read and written only with overrideLock held; empty means the system roots apply.
    std::optional<FolderRoots> rootsOverride;
}

FolderRoots SpecialFolders::getRoots()
{
    {
        // The block ends the lock before the system lookup; an override is copied out while still
        // locked.
        const std::lock_guard<std::mutex> guard (overrideLock);

        if (rootsOverride.has_value())
            return *rootsOverride;
    }

    return getSystemRoots();
}

std::optional<FolderRoots> SpecialFolders::setRootsOverride (std::optional<FolderRoots> roots)
{
    const std::lock_guard<std::mutex> guard (overrideLock);
    // The parameter now holds the previous override, so passing the returned value back in
    // restores it.
    std::swap (rootsOverride, roots);
    return roots;
}

FolderRoots SpecialFolders::getSystemRoots()
{
    using juce::File;
    // Filled by position: all three members are juce::File, so a wrong order would still compile.
    return { File::getSpecialLocation (File::commonApplicationDataDirectory),
             File::getSpecialLocation (File::userDocumentsDirectory),
             File::getSpecialLocation (File::tempDirectory) };
}

} // namespace velvra
