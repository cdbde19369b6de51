// Write protection as root and as a user, and atomic replacement of files.
#include "FileAccess.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace velvra
{
namespace
{

void setMode (const juce::File& file, mode_t mode)
{
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), mode), 0);
}

mode_t getMode (const juce::File& file)
{
    struct stat info {};
    ::stat (file.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 07777;
}

TEST (FileAccess, WriteProtectionFollowsTheBitsEvenForRoot)
{
    struct Case { const char* what; mode_t fileMode; mode_t folderMode; bool createFile; bool expected; };
    const Case cases[] = {
        { "missing file",           0644, 0755, false, false },
        { "writable file",          0644, 0755, true,  false },
        { "file marked read-only",  0444, 0755, true,  true  },
        { "file in read-only folder", 0644, 0555, true, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::TemporaryFolder temp;
        const auto folder = temp / "settings";
        const auto file = folder.getChildFile ("config.xml");
        folder.createDirectory();

        if (c.createFile)
        {
            file.replaceWithText ("x");
            setMode (file, c.fileMode);
        }

        setMode (folder, c.folderMode);
        EXPECT_EQ (FileAccess::isWriteProtected (file), c.expected);
        setMode (folder, 0755);
    }
}

TEST (FileAccess, AFolderIsNeverWriteProtected)
{
    test::TemporaryFolder temp;
    const auto folder = temp / "config.xml";
    folder.createDirectory();
    setMode (folder, 0555);
    EXPECT_FALSE (FileAccess::isWriteProtected (folder));
}

TEST (FileAccess, ReplaceWritesTheWholeContentAndKeepsPermissions)
{
    test::TemporaryFolder temp;
    const auto file = temp / "preset.preset";
    file.replaceWithText ("old content that is longer than the new one");
    setMode (file, 0640);

    ASSERT_TRUE (FileAccess::replaceAtomically (file, juce::String (juce::CharPointer_UTF8 ("new \xc3\xa9"))));

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    EXPECT_EQ (bytes.toString(), juce::String (juce::CharPointer_UTF8 ("new \xc3\xa9")));
    EXPECT_EQ (getMode (file), 0640u);
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);
}

TEST (FileAccess, AFailedReplaceLeavesTheTargetAndNoTemporaryFile)
{
    test::TemporaryFolder temp;
    // rename() cannot put a file over a folder that holds something, also for root.
    const auto target = temp / "occupied";
    target.createDirectory();
    target.getChildFile ("inside").replaceWithText ("kept");

    EXPECT_FALSE (FileAccess::replaceAtomically (target, juce::String ("text")));
    EXPECT_EQ (target.getChildFile ("inside").loadFileAsString(), "kept");
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    EXPECT_FALSE (FileAccess::replaceAtomically (temp / "missing/folder/file", juce::String ("text")));

    // rename() would put new content under a file marked read-only, also for root.
    const auto readOnly = temp / "protected.preset";
    readOnly.replaceWithText ("kept");
    setMode (readOnly, 0444);
    EXPECT_FALSE (FileAccess::replaceAtomically (readOnly, juce::String ("text")));
    EXPECT_EQ (readOnly.loadFileAsString(), "kept");
    EXPECT_EQ (getMode (readOnly), 0444u);
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

} // namespace
} // namespace velvra
