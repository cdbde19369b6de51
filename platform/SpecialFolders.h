// The folders the plug-in keeps its files under: the machine's shared application data, the
// user's documents and the temporary folder. Tests swap the roots so that they never touch the
// real /opt or home folder.
#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace velvra
{

/** The three roots every settings and preset path is built from. */
struct FolderRoots
{
    juce::File commonApplicationData;
    juce::File userDocuments;
    juce::File temporary;
};

class SpecialFolders
{
public:
    /** The roots in force: the override when one is set, otherwise the system's
        (/opt, the XDG documents folder, $TMPDIR or /tmp, as JUCE resolves them). */
    // [any thread]
    static FolderRoots getRoots();

    /** Replaces the system roots for the whole process until reset with std::nullopt, and
        returns the override it replaces. Meant for tests that construct whole processors. */
    // [any thread]
    static std::optional<FolderRoots> setRootsOverride (std::optional<FolderRoots> roots);

private:
    static FolderRoots getSystemRoots();
};

} // namespace velvra
