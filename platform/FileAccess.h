// How the plug-in decides that a file may not be written, how it reads a file that comes from
// outside without ever blocking on it, and how it replaces a file so that a failed write never
// leaves a damaged or half-written file behind.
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
        keeps the answer the same for root, who may write anything. A link is judged by the
        file it leads to and that file's folder. A missing path or a folder is not
        write-protected. */
    // [any thread]
    static bool isWriteProtected (const juce::File& file);

    /** Writes the bytes to a fresh file beside the target and renames it over the target, so
        the target holds either its old content or the whole new one. Only a regular file is
        replaced, with its permission bits (never set-id bits); a new file takes the umask's.
        A link to a regular file is written through: the file it leads to is replaced and the
        link stays. Returns false, leaving the target as it was, when the target is anything
        else (a folder, a device, a FIFO, a link to one of those or to nothing), is
        write-protected, or any step fails. */
    // [any thread]
    static bool replaceAtomically (const juce::File& target, const void* data, size_t numBytes);
    static bool replaceAtomically (const juce::File& target, const juce::String& utf8Text);

    /** Creates an empty file, with any missing parent folders, where nothing is yet. A link is
        never followed, so a link that leads nowhere stays as it is. Returns whether the path
        now holds a regular file (or a link to one). */
    // [any thread]
    static bool createEmptyFile (const juce::File& file);

    struct ReadResult
    {
        enum class Status
        {
            read,    // bytes holds the whole file
            missing, // nothing at the path, or a link that leads nowhere
            refused  // anything else: see readRegularFile
        };

        Status status = Status::refused;
        juce::MemoryBlock bytes;
    };

    /** Reads a whole regular file of at most maxBytes bytes. The path is opened without
        blocking (a FIFO with no writer or a device never holds the caller), the open file
        itself must be a regular file no larger than maxBytes, and at most maxBytes + 1 bytes
        are read from it, so a file that grows meanwhile is refused as well. Folders, FIFOs,
        devices, sockets, links to them, unreadable and larger files are refused. */
    // [any thread]
    static ReadResult readRegularFile (const juce::File& file, size_t maxBytes);
};

} // namespace velvra
