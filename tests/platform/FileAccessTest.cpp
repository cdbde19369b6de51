// Write protection as root and as a user, bounded reading, and atomic replacement of files.
#include "ChildProcessRun.h"
#include "FileAccess.h"
#include "TemporaryFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace velvra
{
namespace
{

// chmod sets the bits exactly, whatever the umask is. A failed ASSERT in this helper, as in the
// two below that use it, leaves only the helper; the calling test runs on with the failure
// recorded.
void setMode (const juce::File& file, mode_t mode)
{
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), mode), 0);
}

// Follows links, so for a link it gives the mode of the file it leads to. The mask drops the file
// type but keeps the set-id and sticky bits, which the set-id check at the end of the replacement
// tests needs. If stat fails, the result is 0.
mode_t getMode (const juce::File& file)
{
    struct stat info {};
    ::stat (file.getFullPathName().toRawUTF8(), &info);
    return info.st_mode & 07777;
}

// The target is plain text and need not exist, which lets the tests make dangling links.
void makeLink (const juce::File& link, const juce::String& target)
{
    ASSERT_EQ (::symlink (target.toRawUTF8(), link.getFullPathName().toRawUTF8()), 0);
}

void makeFifo (const juce::File& fifo)
{
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);
}

// The fallback text equals no path, so a link that was replaced by a regular file fails the
// comparison.
juce::String linkTarget (const juce::File& link)
{
    return link.isSymbolicLink() ? link.getNativeLinkedTarget() : juce::String ("(not a link)");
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

        // The folder's mode comes last: in a 0555 folder an ordinary user could no longer create
        // the file.
        setMode (folder, c.folderMode);
        EXPECT_EQ (FileAccess::isWriteProtected (file), c.expected);
        // Gives write permission back so that an ordinary user can remove the folder's contents
        // again.
        setMode (folder, 0755);
    }
}

TEST (FileAccess, AFolderIsNeverWriteProtected)
{
    test::TemporaryFolder temp;
    // The folder carries a settings file's name and has no write bits, so only its being a folder
    // can explain the expected result.
    const auto folder = temp / "config.xml";
    folder.createDirectory();
    setMode (folder, 0555);
    EXPECT_FALSE (FileAccess::isWriteProtected (folder));
}

TEST (FileAccess, ReplaceWritesTheWholeContentAndKeepsPermissions)
{
    test::TemporaryFolder temp;
    const auto file = temp / "preset.preset";
    // With longer old content, overwriting in place without truncating would leave a tail behind
    // the new text and show up below.
    file.replaceWithText ("old content that is longer than the new one");
    setMode (file, 0640);

    ASSERT_TRUE (FileAccess::replaceAtomically (file, juce::String (juce::CharPointer_UTF8 ("new \xc3\xa9"))));

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    EXPECT_EQ (bytes.toString(), juce::String (juce::CharPointer_UTF8 ("new \xc3\xa9")));
    EXPECT_EQ (getMode (file), 0640u);
    // The target is the only entry; a leftover temporary file beside it would make two.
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

    // Missing parent folders make the replacement fail, unlike createEmptyFile, which creates
    // them.
    EXPECT_FALSE (FileAccess::replaceAtomically (temp / "missing/folder/file", juce::String ("text")));

    // rename() would put new content under a file marked read-only, also for root.
    const auto readOnly = temp / "protected.preset";
    readOnly.replaceWithText ("kept");
    setMode (readOnly, 0444);
    EXPECT_FALSE (FileAccess::replaceAtomically (readOnly, juce::String ("text")));
    EXPECT_EQ (readOnly.loadFileAsString(), "kept");
    EXPECT_EQ (getMode (readOnly), 0444u);
    // The two entries are the occupied folder and the protected file, so the refusals left nothing
    // else behind.
    EXPECT_EQ (temp.get().getNumberOfChildFiles (juce::File::findFilesAndDirectories), 2);
}

TEST (FileAccess, OnlyRegularFilesWithinTheLimitAreReadAndNothingBlocks)
{
    // A FIFO blocks open() until a writer comes: on a fault this would never return.
    VELVRA_RUN_TEST_IN_CHILD_PROCESS()

    using Status = FileAccess::ReadResult::Status;
    // The rows at 64 and 65 bytes pin the boundary: a file of exactly the limit is read whole, and
    // one byte more is refused with no bytes returned rather than cut short.
    constexpr size_t limit = 64;
    test::TemporaryFolder temp;
    const auto regular = temp / "regular.preset";
    regular.replaceWithText ("<r/>");
    (temp / "empty.preset").create();
    (temp / "at the limit").replaceWithText (juce::String::repeatedString ("x", (int) limit));
    (temp / "over the limit").replaceWithText (juce::String::repeatedString ("x", (int) limit + 1));
    (temp / "folder.preset").createDirectory();
    makeFifo (temp / "fifo.preset");
    makeLink (temp / "to the fifo.preset", (temp / "fifo.preset").getFullPathName());
    // The device never reaches an end, so a reader that trusted its reported size or read until
    // the end would fail here.
    makeLink (temp / "to zero.preset", "/dev/zero");
    makeLink (temp / "to a file.preset", regular.getFullPathName());
    makeLink (temp / "to nothing.preset", (temp / "missing").getFullPathName());

    struct Case { const char* name; Status status; size_t size; };
    // Links are judged by what they lead to: one to a regular file reads its 4 bytes ("<r/>"), one
    // to a FIFO or device is refused, and a dangling one counts as missing, just like an absent
    // name.
    const Case cases[] = {
        { "regular.preset",      Status::read,    4 },
        { "empty.preset",        Status::read,    0 },
        { "at the limit",        Status::read,    limit },
        { "over the limit",      Status::refused, 0 },
        { "to a file.preset",    Status::read,    4 },
        { "missing",             Status::missing, 0 },
        { "to nothing.preset",   Status::missing, 0 },
        { "folder.preset",       Status::refused, 0 },
        { "fifo.preset",         Status::refused, 0 },
        { "to the fifo.preset",  Status::refused, 0 },
        { "to zero.preset",      Status::refused, 0 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto result = FileAccess::readRegularFile (temp / c.name, limit);
        EXPECT_EQ (result.status, c.status);
        EXPECT_EQ (result.bytes.getSize(), c.size);
    }

    // Reading this device would give zero bytes, the same as an empty file, so only the status
    // tells the two apart.
    EXPECT_EQ (FileAccess::readRegularFile (juce::File ("/dev/null"), limit).status, Status::refused);
}

TEST (FileAccess, ReplacingNeverWidensPermissionsAndWritesLinksToFilesThrough)
{
    test::TemporaryFolder temp;
    const auto elsewhere = temp / "elsewhere";
    elsewhere.createDirectory();
    const auto target = elsewhere.getChildFile ("real.xml");
    target.replaceWithText ("old");
    setMode (target, 0640);

    const auto linkToFile = temp / "to a file.xml";
    makeLink (linkToFile, target.getFullPathName());
    // The new content must land in the link's target, with the target's 0640 mode kept. The single
    // entry expected in the target's folder shows that no temporary file stayed there either.
    ASSERT_TRUE (FileAccess::replaceAtomically (linkToFile, juce::String ("new")));
    EXPECT_EQ (linkTarget (linkToFile), target.getFullPathName()) << "the link stays a link";
    EXPECT_EQ (target.loadFileAsString(), "new");
    EXPECT_EQ (getMode (target), 0640u);
    EXPECT_EQ (elsewhere.getNumberOfChildFiles (juce::File::findFilesAndDirectories), 1);

    makeFifo (temp / "fifo");
    // A device, a FIFO, a missing file and a folder: a link to any of these is refused and must
    // still point to the same place afterwards. A dangling link is therefore not used to create
    // its target.
    const juce::String refusedTargets[] = { "/dev/zero", (temp / "fifo").getFullPathName(),
                                            (temp / "missing").getFullPathName(), elsewhere.getFullPathName() };

    for (const auto& refused : refusedTargets)
    {
        SCOPED_TRACE (refused);
        const auto link = temp / "config.xml";
        // symlink() fails on a name already taken, so the previous pass's link has to go first.
        link.deleteFile();
        makeLink (link, refused);
        EXPECT_FALSE (FileAccess::replaceAtomically (link, juce::String ("text")));
        EXPECT_EQ (linkTarget (link), refused);
    }

    EXPECT_FALSE (FileAccess::replaceAtomically (temp / "fifo", juce::String ("text")));
    struct stat fifoInfo {};
    // lstat looks at the entry itself without opening it, which on a FIFO could block.
    EXPECT_TRUE (::lstat ((temp / "fifo").getFullPathName().toRawUTF8(), &fifoInfo) == 0 && S_ISFIFO (fifoInfo.st_mode));

    // The umask belongs to the whole process, so it is restored before the assertion that may
    // leave the test. With 027, the usual 0666 for new files becomes 0640.
    const auto previousMask = ::umask (027);
    const auto fresh = temp / "fresh.xml";
    const auto created = FileAccess::replaceAtomically (fresh, juce::String ("text"));
    ::umask (previousMask);
    ASSERT_TRUE (created);
    EXPECT_EQ (getMode (fresh), 0640u) << "a new file follows the umask";

    const auto setId = temp / "set-id.xml";
    setId.replaceWithText ("old");
    // The mode is set after writing, because a write can clear the set-id bit. Replacement keeps
    // the 0755 part and drops that bit: 04755 becomes 0755.
    setMode (setId, 04755);
    ASSERT_TRUE (FileAccess::replaceAtomically (setId, juce::String ("new")));
    EXPECT_EQ (getMode (setId), 0755u);
}

TEST (FileAccess, CreatingAnEmptyFileNeverFollowsALink)
{
    test::TemporaryFolder temp;
    const auto link = temp / "config.xml";
    // The link dangles on purpose: a plain creating open would follow it and make target.xml,
    // which the checks below would notice.
    makeLink (link, (temp / "target.xml").getFullPathName());

    EXPECT_FALSE (FileAccess::createEmptyFile (link));
    EXPECT_FALSE ((temp / "target.xml").exists());
    EXPECT_TRUE (link.isSymbolicLink());

    EXPECT_TRUE (FileAccess::createEmptyFile (temp / "new/folder/config.xml"));
    EXPECT_EQ ((temp / "new/folder/config.xml").getSize(), 0);
}

} // namespace
} // namespace velvra
