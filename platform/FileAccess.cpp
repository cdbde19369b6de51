// Write protection and atomic replacement on POSIX file systems.
#include "FileAccess.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace velvra
{

namespace
{
    constexpr mode_t anyWriteBit = S_IWUSR | S_IWGRP | S_IWOTH;

    bool cannotBeWritten (const char* path, const struct stat& info, int accessMode)
    {
        return (info.st_mode & anyWriteBit) == 0 || ::access (path, accessMode) != 0;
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
}

bool FileAccess::isWriteProtected (const juce::File& file)
{
    const auto path = file.getFullPathName();
    struct stat info {};

    if (::stat (path.toRawUTF8(), &info) != 0 || S_ISDIR (info.st_mode))
        return false;

    if (cannotBeWritten (path.toRawUTF8(), info, W_OK))
        return true;

    const auto folder = file.getParentDirectory().getFullPathName();
    struct stat folderInfo {};

    return ::stat (folder.toRawUTF8(), &folderInfo) != 0
        || cannotBeWritten (folder.toRawUTF8(), folderInfo, W_OK | X_OK);
}

bool FileAccess::replaceAtomically (const juce::File& target, const void* data, size_t numBytes)
{
    // rename() needs write access to the folder only, so it would put new content under a
    // file that the user marked read-only.
    if (isWriteProtected (target))
        return false;

    juce::String temporaryPath;
    const auto fd = createSibling (target, temporaryPath);

    if (fd < 0)
        return false;

    struct stat targetInfo {};
    bool ok = true;

    if (::stat (target.getFullPathName().toRawUTF8(), &targetInfo) == 0)
        ok = ::fchmod (fd, targetInfo.st_mode & 07777) == 0;

    ok = ok && writeAll (fd, static_cast<const char*> (data), numBytes);
    ok = ok && ::fsync (fd) == 0;
    ok = (::close (fd) == 0) && ok;
    ok = ok && ::rename (temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0;

    if (! ok)
        ::unlink (temporaryPath.toRawUTF8());

    return ok;
}

bool FileAccess::replaceAtomically (const juce::File& target, const juce::String& utf8Text)
{
    return replaceAtomically (target, utf8Text.toRawUTF8(), utf8Text.getNumBytesAsUTF8());
}

} // namespace velvra
