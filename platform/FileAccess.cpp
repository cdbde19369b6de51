// Write protection, bounded reading and atomic replacement on POSIX file systems.
#include "FileAccess.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace velvra
{

namespace
{
    constexpr mode_t anyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;
    constexpr mode_t permissionBits = S_IRWXU | S_IRWXG | S_IRWXO;

    class Descriptor
    {
    public:
        explicit Descriptor (int fdToOwn) noexcept : fd (fdToOwn) {}
        ~Descriptor() { if (fd >= 0) ::close (fd); }
        Descriptor (const Descriptor&) = delete;
        Descriptor& operator= (const Descriptor&) = delete;

        int get() const noexcept { return fd; }

    private:
        int fd;
    };

    bool cannotBeWritten (const char* path, const struct stat& info, int accessMode)
    {
        return (info.st_mode & anyWriteBit) == 0 || ::access (path, accessMode) != 0;
    }

    // The file a link leads to, through every link on the way; the path itself otherwise.
    std::string resolvedPath (const juce::File& file)
    {
        const auto path = file.getFullPathName().toStdString();
        char resolved[PATH_MAX];
        return ::realpath (path.c_str(), resolved) != nullptr ? std::string (resolved) : path;
    }

    struct Replaceable
    {
        std::string path;                // the regular file to replace, or where a new one goes
        std::optional<mode_t> oldMode;   // the replaced file's permission bits
    };

    // Only a regular file is ever replaced; a link is written through to the regular file it
    // leads to. Renaming over anything else would put a new file, with the other thing's
    // permissions, where a device, a FIFO or a link was.
    std::optional<Replaceable> findReplaceable (const juce::File& target)
    {
        const auto path = target.getFullPathName().toStdString();
        struct stat info {};

        if (::lstat (path.c_str(), &info) != 0)
        {
            if (errno == ENOENT)
                return Replaceable { path, std::nullopt };

            return std::nullopt;
        }

        if (S_ISREG (info.st_mode))
            return Replaceable { path, info.st_mode & permissionBits };

        if (! S_ISLNK (info.st_mode))
            return std::nullopt;

        char resolved[PATH_MAX];

        if (::realpath (path.c_str(), resolved) == nullptr || ::stat (resolved, &info) != 0 || ! S_ISREG (info.st_mode))
            return std::nullopt;

        return Replaceable { resolved, info.st_mode & permissionBits };
    }

    bool writeAll (int fd, const char* data, size_t numBytes)
    {
        while (numBytes > 0)
        {
            const auto written = ::write (fd, data, numBytes);

            if (written < 0)
            {
                if (errno == EINTR)
                    continue;

                return false;
            }

            data += written;
            numBytes -= (size_t) written;
        }

        return true;
    }

    // A name in the target's folder that no one else uses; O_EXCL guarantees it.
    int createSibling (const juce::File& target, juce::String& path)
    {
        auto& random = juce::Random::getSystemRandom();

        for (int attempt = 0; attempt < 100; ++attempt)
        {
            path = target.getSiblingFile ("." + target.getFileName() + "."
                                          + juce::String::toHexString (random.nextInt64()))
                       .getFullPathName();

            const auto fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);

            if (fd >= 0 || errno != EEXIST)
                return fd;
        }

        return -1;
    }

    // Reads until the end of the file or until capacity bytes are in; false on a read error.
    bool readUpTo (int fd, juce::MemoryBlock& bytes, size_t capacity, size_t& numRead)
    {
        while (numRead < capacity)
        {
            const auto got = ::read (fd, static_cast<char*> (bytes.getData()) + numRead, capacity - numRead);

            if (got == 0)
                return true;

            if (got < 0)
            {
                if (errno == EINTR)
                    continue;

                return false;
            }

            numRead += (size_t) got;
        }

        return true;
    }
}

bool FileAccess::isWriteProtected (const juce::File& file)
{
    const juce::File resolved (resolvedPath (file));
    const auto path = resolved.getFullPathName();
    struct stat info {};

    if (::stat (path.toRawUTF8(), &info) != 0 || S_ISDIR (info.st_mode))
        return false;

    if (cannotBeWritten (path.toRawUTF8(), info, W_OK))
        return true;

    const auto folder = resolved.getParentDirectory().getFullPathName();
    struct stat folderInfo {};

    return ::stat (folder.toRawUTF8(), &folderInfo) != 0
        || cannotBeWritten (folder.toRawUTF8(), folderInfo, W_OK | X_OK);
}

bool FileAccess::replaceAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    const auto replaceable = findReplaceable (target);

    if (! replaceable.has_value())
        return false;

    // rename() needs write access to the folder only, so it would put new content under a
    // file that the user marked read-only.
    const juce::File destination (replaceable->path);

    if (isWriteProtected (destination))
        return false;

    juce::String temporaryPath;
    const auto fd = createSibling (destination, temporaryPath);

    if (fd < 0)
        return false;

    bool ok = true;

    if (replaceable->oldMode.has_value())
        ok = ::fchmod (fd, *replaceable->oldMode) == 0;

    ok = ok && writeAll (fd, static_cast<const char*> (data), numBytes);
    ok = ok && ::fsync (fd) == 0;
    ok = (::close (fd) == 0) && ok;
    ok = ok && ::rename (temporaryPath.toRawUTF8(), replaceable->path.c_str()) == 0;

    if (! ok)
        ::unlink (temporaryPath.toRawUTF8());

    return ok;
}

bool FileAccess::replaceAtomically (const juce::File& target, const juce::String& utf8Text)
{
    return replaceAtomically (target, utf8Text.toRawUTF8(), utf8Text.getNumBytesAsUTF8());
}

bool FileAccess::createEmptyFile (const juce::File& file)
{
    file.getParentDirectory().createDirectory();

    // O_EXCL fails on any link, also one that leads nowhere, instead of creating its target.
    const auto path = file.getFullPathName();
    const auto fd = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);

    if (fd >= 0)
        ::close (fd);

    struct stat info {};
    return ::stat (path.toRawUTF8(), &info) == 0 && S_ISREG (info.st_mode);
}

FileAccess::ReadResult FileAccess::readRegularFile (const juce::File& file, size_t maxBytes)
{
    using Status = ReadResult::Status;

    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer. O_NOCTTY: a
    // terminal device never becomes the host's controlling terminal.
    const Descriptor fd (::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));

    if (fd.get() < 0)
        return { errno == ENOENT ? Status::missing : Status::refused, {} };

    // The open file itself is checked, so nothing can be swapped in between check and read.
    struct stat info {};

    if (::fstat (fd.get(), &info) != 0 || ! S_ISREG (info.st_mode) || info.st_size < 0
        || (unsigned long long) info.st_size > maxBytes)
        return {};

    // One byte more than the limit shows a file that grew since fstat() beyond it.
    const auto limit = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
    auto capacity = juce::jmin (limit, (size_t) info.st_size + 1);
    ReadResult result { Status::read, juce::MemoryBlock (capacity) };
    size_t numRead = 0;

    for (;;)
    {
        if (! readUpTo (fd.get(), result.bytes, capacity, numRead))
            return {};

        if (numRead < capacity)
            break;

        if (capacity == limit)
            return {};

        capacity = juce::jmin (limit, 2 * capacity);
        result.bytes.setSize (capacity);
    }

    result.bytes.setSize (numRead);
    return result;
}

} // namespace velvra
