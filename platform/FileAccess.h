// How the plug-in decides that a file may not be written, and how it replaces a file so that a
// failed write never leaves a damaged or half-written file behind.
#pragma once

#include <juce_core/juce_core.h>

namespace velvra
{

class FileAccess
{
public:
    /** True when the path exists as a file that is marked read-only or cannot be replaced.
        A file counts as marked read-only when no one has a write permission bit on it, and it
        cannot be replaced when it, or the folder it lives in, cannot be written by this
        process or carries no write bit. Looking at the bits as well as asking access()
        keeps the answer the same for root, who may write anything. A missing path or a
        folder is not write-protected. */
    // [any thread]
    static bool isWriteProtected (const juce::File& file);

    /** Writes the bytes to a fresh file beside the target and renames it over the target, so
        the target holds either its old content or the whole new one. An existing target's
        permission bits are kept. Returns false, leaving the target as it was, when the target
        is write-protected or any step fails. */
    // [any thread]
    static bool replaceAtomically (const juce::File& target, const void* data, size_t numBytes);
    static bool replaceAtomically (const juce::File& target, const juce::String& utf8Text);
};

} // namespace velvra
