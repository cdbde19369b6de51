// Where the settings file is found, how it is read and written, and how instances share it.
#include "HostileXml.h"
#include "StateTestSupport.h"
#include "../platform/ChildProcessRun.h"
#include "../platform/LockHolder.h"

#include "ConfigOption.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <thread>

namespace velvra
{
namespace
{

// Runs ConfigStore and the option objects built on it against temporary folder roots, then checks
// what is left on disk. Tests seed config.xml, build one or more stores directly or inside a
// processor, read or set options, and compare the file's text, bytes or parsed XML. Seeding comes
// before construction where the choice of file or the first load matters, because the store does
// both while it is built. The lock tests add a forked child that holds the store's lock file, so
// timeouts and skipped loads really happen.
constexpr int shortLockTimeoutMs = 100;

// Exact start of a file the store has written, CRLF line ends included. Tests append the element
// and a last CRLF and compare the whole text, so any change to the writer's layout fails them.
const juce::String header ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n");

// GoogleTest builds a new fixture for each test, so the roots start fresh. Stores and lock holders
// are locals of the test bodies and are gone before the roots are removed.
class ConfigStoreTest : public ::testing::Test
{
protected:
    juce::File sharedConfig() const { return roots.sharedSettings().getChildFile ("config.xml"); }
    juce::File userConfig() const { return roots.userSettings().getChildFile ("config.xml"); }
    // Must name the very file the store locks. With another name LockHolder would lock something
    // unrelated and no store would ever time out.
    juce::File lockFile() const { return roots.sharedSettings().getChildFile (".config.xml.lock"); }

    // The text has to be written before the flag is set. The result is a file that exists and
    // parses but refuses writing, which sends the store on to its next location.
    static void markReadOnly (const juce::File& file)
    {
        test::writeText (file, "<CONFIG/>");
        file.setReadOnly (true);
    }

    test::TemporaryRoots roots;
};

TEST_F (ConfigStoreTest, FindsTheFileAlongTheSharedDocumentsTemporaryChain)
{
    {
        SCOPED_TRACE ("nothing there yet: the shared file is created with its folders");
        ConfigStore store (roots.get());
        EXPECT_EQ (store.getConfigFile(), sharedConfig());
        EXPECT_TRUE (sharedConfig().existsAsFile());

        // Reading an option the file lacks also stores its default, so this getter alone is what
        // puts the element into the empty new file.
        DefaultPresetOption (store).getValue();
        EXPECT_EQ (sharedConfig().loadFileAsString(), header + "<CONFIG DefaultPresetOption=\"\"/>\r\n");
    }

    sharedConfig().deleteFile();
    markReadOnly (sharedConfig());
    {
        SCOPED_TRACE ("shared file read-only: the documents file is created");
        ConfigStore store (roots.get());
        EXPECT_EQ (store.getConfigFile(), userConfig());
        EXPECT_TRUE (userConfig().existsAsFile());
    }

    // The shared file is still read-only from the step above, so this closes the second location
    // as well and leaves just the temporary one.
    markReadOnly (userConfig());
    {
        SCOPED_TRACE ("both read-only: a temporary file that exists from the first save until the store goes");
        juce::File temporary;
        {
            ConfigStore store (roots.get());
            temporary = store.getConfigFile();
            EXPECT_EQ (temporary.getParentDirectory(), roots.temporary());
            EXPECT_FALSE (temporary.exists());

            EXPECT_TRUE (NoOpenGlOption (store).setValue (true));
            EXPECT_TRUE (temporary.existsAsFile());
        }
        // Counted after the inner scope has destroyed the store. Zero entries of any kind also
        // rules out a lock file left beside the temporary file.
        EXPECT_EQ (roots.temporary().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 0);
    }
}

TEST_F (ConfigStoreTest, AFolderCalledConfigXmlOrAnUncreatableFileIsPassedOver)
{
    // Creates a directory under the file's own name, parents included, so no file can be opened or
    // created at that path.
    sharedConfig().createDirectory();
    ConfigStore store (roots.get());
    EXPECT_EQ (store.getConfigFile(), userConfig());
}

TEST_F (ConfigStoreTest, AFileThatCannotBeReadGivesDefaultsAndIsNeverWrittenOver)
{
    // Declared before the loop so that JUCE's message thread set-up outlives the processors built
    // in it.
    const juce::ScopedJuceInitialiser_GUI messageThread;
    roots.sharedSettings().createDirectory();

    for (const auto& document : test::hostileDocuments())
    {
        SCOPED_TRACE (document.what);
        sharedConfig().replaceWithData (document.bytes.getData(), document.bytes.getSize());

        // Every processor reads its options while it is constructed.
        VelvraAudioProcessor processor;
        auto& store = processor.getConfigStore();
        // Shows that the processor uses this fixture's roots and chose the seeded file. Without it
        // the checks below could pass on some other file.
        ASSERT_EQ (store.getConfigFile(), sharedConfig());
        EXPECT_EQ (HelpOpenedOption (store).getValue(), juce::var (false));
        EXPECT_EQ (NoOpenGlOption (store).setValue (true), document.wellFormed);

        if (! document.wellFormed)
        {
            // Compared as raw bytes because some documents are invalid UTF-8, where a comparison
            // of decoded strings could miss a change.
            juce::MemoryBlock after;
            sharedConfig().loadFileAsData (after);
            EXPECT_EQ (after, document.bytes);
        }
    }
}

TEST_F (ConfigStoreTest, ALargeValidFileIsReadAndKeptWhole)
{
    // The filler is 4096 bytes shorter than the reader's limit, so the document still fits after
    // the save below adds one more short attribute.
    const auto large = test::largeDocument ("CONFIG", "DefaultPresetOption=\"\" NoOpenGLOption=\"1\"");
    test::writeText (sharedConfig(), large);
    ConfigStore store (roots.get());

    // A loaded value is still text here, so the check relies on juce::var treating "1" and true as
    // equal across types.
    EXPECT_TRUE (NoOpenGlOption (store).getValue() == juce::var (true));
    ASSERT_TRUE (HelpOpenedOption (store).setValue (true));

    const auto xml = juce::parseXML (sharedConfig());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("NoOpenGLOption"), "1");
    EXPECT_EQ (xml->getStringAttribute ("HelpOpenedOption"), "1");
    EXPECT_EQ (xml->getStringAttribute ("filler").length(), test::largeFillerLength);
}

TEST_F (ConfigStoreTest, AChangeThatWouldTakeTheFilePastTheReadersLimitsIsNotWritten)
{
    const auto large = test::largeDocument ("CONFIG", "NoOpenGLOption=\"1\"");
    test::writeText (sharedConfig(), large);
    ConfigStore store (roots.get());

    // The filler leaves 4096 bytes below the limit, so 8192 more characters overshoot it whatever
    // the rest of the document takes up. The save has to be refused before the file is touched.
    EXPECT_FALSE (DefaultPresetOption (store).setValue (juce::String::repeatedString ("A", 8192)));
    EXPECT_EQ (sharedConfig().loadFileAsString(), large);

    // A new store has to load from disk, whereas the first one could answer from the values it
    // already holds.
    ConfigStore later (roots.get());
    EXPECT_TRUE (NoOpenGlOption (later).getValue() == juce::var (true)) << "the file is still read";
}

TEST_F (ConfigStoreTest, ASettingsFileThatIsNoRegularFileIsNeitherReadNorWrittenOver)
{
    // Reading a FIFO or /dev/zero would hold the test process for ever on a fault.
    VELVRA_RUN_TEST_IN_CHILD_PROCESS()

    const juce::ScopedJuceInitialiser_GUI messageThread;
    // Lies in the settings folder itself, which is why its name appears in the folder listing
    // checked at the end of each pass.
    const auto fifo = roots.sharedSettings().getChildFile ("fifo");
    roots.sharedSettings().createDirectory();
    ASSERT_EQ (::mkfifo (fifo.getFullPathName().toRawUTF8(), 0644), 0);

    // Uses lstat, which does not follow links, so a link that leads to a FIFO does not count as
    // one.
    const auto isFifo = [this]
    {
        struct stat info {};
        return ::lstat (sharedConfig().getFullPathName().toRawUTF8(), &info) == 0 && S_ISFIFO (info.st_mode);
    };

    // The order matters. The second set-up overwrites the link left by the first, and the third
    // deletes the path because mkfifo fails on an existing name. The lambdas return void, as the
    // ASSERT macros require.
    const std::function<void()> setUps[] = {
        [&] { ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (sharedConfig(), true)); },
        [&] { ASSERT_TRUE (fifo.createSymbolicLink (sharedConfig(), true)); },
        [&] { sharedConfig().deleteFile(); ASSERT_EQ (::mkfifo (sharedConfig().getFullPathName().toRawUTF8(), 0644), 0); },
    };

    for (const auto& setUp : setUps)
    {
        setUp();
        // Empty when the path is not a link, which is how the checks below tell the plain FIFO
        // from the two links.
        const auto linkedTo = sharedConfig().getNativeLinkedTarget();
        SCOPED_TRACE (linkedTo.isNotEmpty() ? "a link to " + linkedTo : juce::String ("a FIFO"));

        // Every processor reads its options while it is constructed.
        VelvraAudioProcessor processor;
        auto& store = processor.getConfigStore();
        ASSERT_EQ (store.getConfigFile(), sharedConfig());
        EXPECT_EQ (HelpOpenedOption (store).getValue(), juce::var (false));
        EXPECT_FALSE (NoOpenGlOption (store).setValue (true));

        if (linkedTo.isNotEmpty())
            EXPECT_EQ (sharedConfig().getNativeLinkedTarget(), linkedTo) << "still the same link";
        else
            EXPECT_TRUE (isFifo());

        // Directory listings come in no fixed order, so the names are sorted before they are
        // compared. A scratch file left by a refused save would show up as an extra name.
        juce::StringArray names;
        for (const auto& entry : roots.sharedSettings().findChildFiles (juce::File::findFilesAndDirectories, false))
            names.add (entry.getFileName());
        names.sort (false);
        EXPECT_EQ (names.joinIntoString (" "), ".config.xml.lock config.xml fifo") << "no file took its place";
    }
}

TEST_F (ConfigStoreTest, ALinkToARegularFileIsReadAndWrittenThrough)
{
    // Kept in another folder than the link, so a save that replaced the link instead of following
    // it would leave this file unchanged and be noticed.
    const auto real = roots.commonData().getChildFile ("elsewhere/real.xml");
    test::writeText (real, "<CONFIG NoOpenGLOption=\"1\"/>");
    // An unusual mode set on purpose: a file recreated with common default permissions would not
    // end up as 0640, and the check at the end would fail.
    ASSERT_EQ (::chmod (real.getFullPathName().toRawUTF8(), 0640), 0);
    roots.sharedSettings().createDirectory();
    ASSERT_TRUE (real.createSymbolicLink (sharedConfig(), true));

    ConfigStore store (roots.get());
    ASSERT_EQ (store.getConfigFile(), sharedConfig());
    EXPECT_TRUE (NoOpenGlOption (store).getValue() == juce::var (true));
    ASSERT_TRUE (HelpOpenedOption (store).setValue (true));

    EXPECT_EQ (sharedConfig().getNativeLinkedTarget(), real.getFullPathName()) << "the link stays a link";
    EXPECT_EQ (real.loadFileAsString(), header + "<CONFIG NoOpenGLOption=\"1\" HelpOpenedOption=\"1\"/>\r\n");
    struct stat info {};
    ::stat (real.getFullPathName().toRawUTF8(), &info);
    // The mask drops the file type bits of st_mode and keeps the permission bits.
    EXPECT_EQ (info.st_mode & 07777, 0640u);
}

TEST_F (ConfigStoreTest, WritesOnlyWhenAValueChangesTypeOrValue)
{
    // Laid out unlike the store's own writing, so any rewrite shows in the bytes.
    const juce::String original ("<CONFIG NoOpenGLOption=\"0\" DefaultPresetOption=\"\"/>");
    test::writeText (sharedConfig(), original);
    ConfigStore store (roots.get());

    EXPECT_EQ (DefaultPresetOption (store).getValue(), juce::var (juce::String()));
    EXPECT_EQ (sharedConfig().loadFileAsString(), original) << "an empty text is a value, not a missing one";

    NoOpenGlOption option (store);
    EXPECT_TRUE (option.getValue() == juce::var (false)) << "the text \"0\" compares equal to false";

    // The stored value is the text "0" and the new one is the boolean false. They compare equal
    // but differ in type, so this first set does write, and the file takes on the store's own
    // layout.
    EXPECT_TRUE (option.setValue (false));
    const auto afterFirstSet = sharedConfig().loadFileAsString();
    EXPECT_EQ (afterFirstSet, header + "<CONFIG NoOpenGLOption=\"0\" DefaultPresetOption=\"\"/>\r\n");

    // Puts the old layout back behind the store's back. The option now already holds the boolean
    // false, so the second set must write nothing and these bytes must survive.
    test::writeText (sharedConfig(), original);
    EXPECT_TRUE (option.setValue (false));
    EXPECT_EQ (sharedConfig().loadFileAsString(), original);
}

TEST_F (ConfigStoreTest, ForeignContentSurvivesASave)
{
    // Neither the root tag, the attribute nor the child belongs to the store. The escaped
    // ampersand is decoded on load and has to be escaped again on save, or the file would no
    // longer parse.
    test::writeText (sharedConfig(), "<SETTINGS other=\"kept &amp; escaped\"><child a=\"1\"/></SETTINGS>");
    ConfigStore store (roots.get());
    ASSERT_TRUE (NoOpenGlOption (store).setValue (true));

    const auto xml = juce::parseXML (sharedConfig());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "SETTINGS");
    EXPECT_EQ (xml->getStringAttribute ("other"), "kept & escaped");
    EXPECT_EQ (xml->getStringAttribute ("NoOpenGLOption"), "1");
    ASSERT_NE (xml->getChildByName ("child"), nullptr);
    EXPECT_EQ (xml->getChildByName ("child")->getStringAttribute ("a"), "1");
}

TEST_F (ConfigStoreTest, TheMarkerFileForcesSoftwareRenderingAndAFolderDoesNot)
{
    ConfigStore store (roots.get());
    ForceNoOpenGlOption option (store);
    const auto marker = roots.sharedSettings().getChildFile ("disableOpenGL.xml");
    // Taken before the option is used, to show at the end that neither reading nor setting it
    // reaches the settings file.
    const auto before = sharedConfig().loadFileAsString();

    EXPECT_EQ (option.getValue(), juce::var (false));
    // Setting has no effect, since the value comes from the marker file alone and is looked up
    // again on each read.
    option.setValue (true);
    EXPECT_EQ (option.getValue(), juce::var (false));

    marker.createDirectory();
    EXPECT_EQ (option.getValue(), juce::var (false));

    // The folder has to go first, because a file of the same name cannot be written while it
    // exists.
    marker.deleteRecursively();
    test::writeText (marker, "");
    EXPECT_EQ (option.getValue(), juce::var (true));
    EXPECT_EQ (sharedConfig().loadFileAsString(), before);
}

TEST_F (ConfigStoreTest, InstancesKeepEachOthersChanges)
{
    // Both stores are built before any change, so neither has seen the other's values when the
    // saves begin.
    ConfigStore first (roots.get());
    ConfigStore second (roots.get());

    ASSERT_TRUE (DefaultPresetOption (second).setValue ("stored by the second"));
    ASSERT_TRUE (NoOpenGlOption (first).setValue (true));
    ASSERT_TRUE (NoOpenGlOption (second).setValue (false));
    // The first store last set NoOpenGLOption to true, and the second has since stored false. If
    // this save wrote all that the first store remembers, the attribute would return to "1"; only
    // the option being changed may be written.
    ASSERT_TRUE (HelpOpenedOption (first).setValue (true));

    const auto xml = juce::parseXML (sharedConfig());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("DefaultPresetOption"), "stored by the second");
    EXPECT_EQ (xml->getStringAttribute ("NoOpenGLOption"), "0") << "an older change must not come back";
    EXPECT_EQ (xml->getStringAttribute ("HelpOpenedOption"), "1");
}

TEST_F (ConfigStoreTest, ALockHeldElsewhereSkipsLoadAndSaveWithoutLosingTheFile)
{
    const juce::String original ("<CONFIG DefaultPresetOption=\"user's preset\"/>");
    test::writeText (sharedConfig(), original);

    // Declared outside the block so that the store is built while the lock is held and is still in
    // use after its release.
    std::optional<ConfigStore> store;
    {
        test::LockHolder holder (lockFile());
        ASSERT_TRUE (holder.holding);

        store.emplace (roots.get(), shortLockTimeoutMs);
        EXPECT_EQ (DefaultPresetOption (*store).getValue(), DefaultPresetOption (*store).getDefaultValue())
            << "an option read while the file cannot be read gives its default without storing it";
        // The return value reports that nothing was saved, yet the store keeps the change and
        // writes it with its next successful save.
        EXPECT_FALSE (NoOpenGlOption (*store).setValue (true));
        EXPECT_EQ (sharedConfig().loadFileAsString(), original);
    }

    // Once the lock is free the next save makes up the skipped load before it writes.
    EXPECT_TRUE (HelpOpenedOption (*store).setValue (true));
    EXPECT_EQ (DefaultPresetOption (*store).getValue(), juce::var ("user's preset"));

    const auto xml = juce::parseXML (sharedConfig());
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getStringAttribute ("DefaultPresetOption"), "user's preset");
    EXPECT_EQ (xml->getStringAttribute ("NoOpenGLOption"), "1") << "the skipped change is saved with the next one";
    EXPECT_EQ (xml->getStringAttribute ("HelpOpenedOption"), "1");
}

TEST_F (ConfigStoreTest, AfterATimedOutWaitReadsWaitAgainOnlyOnceATimeoutHasPassed)
{
    const juce::String original ("<CONFIG DefaultPresetOption=\"user's preset\"/>");
    test::writeText (sharedConfig(), original);

    // An optional, so the lock can be released in the middle of the test. The holder's constructor
    // returns only after the child has reported on the lock, so the store cannot get there first.
    std::optional<test::LockHolder> holder (std::in_place, lockFile());
    ASSERT_TRUE (holder->holding);

    // The pause begins where the constructor's wait times out, at least one timeout after the
    // constructor began, so reads over by two timeouts after that surely fell inside it. A
    // machine too slow for that tries again with a longer timeout.
    struct Reads
    {
        juce::var preset, helpOpened, noOpenGl;
        int timeouts = 0;
        juce::String file;
    } reads;
    std::optional<ConfigStore> store;
    int timeoutMs = 250;
    // Tries 250, 1000, 4000, 16000 and 64000 ms. A slow pass at 64000 fails the assertion at the
    // end of the loop, so the loop cannot run for ever.
    for (;; timeoutMs *= 4)
    {
        const auto began = std::chrono::steady_clock::now();
        store.emplace (roots.get(), timeoutMs);
        ASSERT_EQ (store->getLockTimeouts(), 1);
        // Braced initialisers are evaluated from left to right, so the timeout count and the file
        // text are taken after the three reads.
        reads = { DefaultPresetOption (*store).getValue(), HelpOpenedOption (*store).getValue(),
                  NoOpenGlOption (*store).getValue(), store->getLockTimeouts(), sharedConfig().loadFileAsString() };
        // With 250 ms the pause starts at least 250 ms after began and lasts another 250, so reads
        // finished within 500 ms all fell inside it.
        if (std::chrono::steady_clock::now() < began + 2 * std::chrono::milliseconds (timeoutMs))
            break;
        ASSERT_LT (timeoutMs, 60000) << "no timeout was long enough for three reads";
    }

    EXPECT_EQ (reads.preset, juce::var (juce::String()));
    EXPECT_EQ (reads.helpOpened, juce::var (false));
    EXPECT_EQ (reads.noOpenGl, juce::var (false));
    EXPECT_EQ (reads.timeouts, 1) << "no read waited";
    EXPECT_EQ (reads.file, original) << "no default was written";

    holder.reset();
    // The pause began before the lock was released, so sleeping for one full timeout is enough to
    // be past its end.
    std::this_thread::sleep_for (std::chrono::milliseconds (timeoutMs));
    EXPECT_EQ (DefaultPresetOption (*store).getValue(), juce::var ("user's preset")) << "read again later";
    EXPECT_EQ (store->getLockTimeouts(), 1);
}

TEST_F (ConfigStoreTest, AProcessorConstructedWhileTheLockIsHeldWaitsOnce)
{
    const juce::String original ("<CONFIG NoOpenGLOption=\"1\"/>");
    test::writeText (sharedConfig(), original);
    const juce::ScopedJuceInitialiser_GUI messageThread;
    // Declared before the processor and so destroyed after it, which keeps the lock held for the
    // processor's whole life.
    test::LockHolder holder (lockFile());
    ASSERT_TRUE (holder.holding);

    VelvraAudioProcessor processor;
    EXPECT_EQ (processor.getConfigStore().getLockTimeouts(), 1);
    EXPECT_EQ (sharedConfig().loadFileAsString(), original);
}

TEST_F (ConfigStoreTest, ADefaultThatWasOnlyReadNeverReplacesAnotherInstancesValue)
{
    // State for one case: up to two stores on the same roots and a lock that the steps can take
    // and release. The stores are declared after the holder and are destroyed before it.
    struct Instances
    {
        ConfigStore& make (std::optional<ConfigStore>& store) { return store.emplace (roots, shortLockTimeoutMs); }
        void holdLock() { holder.emplace (lockFile); ASSERT_TRUE (holder->holding); }
        // The holder's destructor waits for the child to exit, so the lock is free once this
        // returns.
        void releaseLock() { holder.reset(); }

        FolderRoots roots;
        juce::File lockFile;
        std::optional<test::LockHolder> holder;
        std::optional<ConfigStore> a, b;
    };

    struct Case
    {
        const char* what;
        const char* initialFile;
        std::function<void (Instances&)> steps;
        const char* expectedElement;
    };

    const Case cases[] = {
        { "a's write-back times out, b stores the user default, a sets another option", "",
          [] (Instances& i)
          {
              // Store a loads a file without the option, then fails to write the default back.
              // That default must not count as a change of a's, or a's later save would replace
              // the USERDEFAULT that b stored.
              i.make (i.a);
              i.holdLock();
              DefaultPresetOption (*i.a).getValue();
              EXPECT_EQ (i.a->getLockTimeouts(), 1);
              i.releaseLock();
              DefaultPresetOption (i.make (i.b)).setValue ("USERDEFAULT");
              EXPECT_TRUE (NoOpenGlOption (*i.a).setValue (true));
          },
          "<CONFIG DefaultPresetOption=\"USERDEFAULT\" NoOpenGLOption=\"1\"/>" },

        { "a reads an option that b stored after a loaded", "",
          [] (Instances& i)
          {
              // Store a loaded before b saved, so it does not know the option. It has to look at
              // the file again before it falls back to the default and stores it.
              i.make (i.a);
              DefaultPresetOption (i.make (i.b)).setValue ("USERDEFAULT");
              EXPECT_EQ (DefaultPresetOption (*i.a).getValue(), juce::var ("USERDEFAULT"));
          },
          "<CONFIG DefaultPresetOption=\"USERDEFAULT\"/>" },

        { "a, constructed while the lock is held, reads every option and later sets one",
          "<CONFIG HelpOpenedOption=\"1\" DefaultPresetOption=\"kept\"/>",
          [] (Instances& i)
          {
              // Here a has never loaded the file, so all three reads give defaults. Its later save
              // must load first, which keeps "1" and "kept" and adds just the option that was set.
              i.holdLock();
              auto& a = i.make (i.a);
              HelpOpenedOption (a).getValue();
              DefaultPresetOption (a).getValue();
              NoOpenGlOption (a).getValue();
              i.releaseLock();
              EXPECT_TRUE (NoOpenGlOption (a).setValue (true));
          },
          "<CONFIG HelpOpenedOption=\"1\" DefaultPresetOption=\"kept\" NoOpenGLOption=\"1\"/>" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::writeText (sharedConfig(), c.initialFile);
        // The braces fill the first two members and leave the holder and stores empty. Being local
        // to the loop, they are gone before the next case writes its file.
        Instances instances { roots.get(), lockFile() };
        c.steps (instances);
        EXPECT_EQ (sharedConfig().loadFileAsString(), header + c.expectedElement + "\r\n");
    }
}

TEST_F (ConfigStoreTest, AKeyNamedTwiceReadsAsItsLastValueAndIsWrittenOnce)
{
    test::writeText (sharedConfig(), "<CONFIG NoOpenGLOption=\"1\" HelpOpenedOption=\"0\" NoOpenGLOption=\"0\"/>");
    ConfigStore store (roots.get());
    NoOpenGlOption option (store);

    EXPECT_TRUE (option.getValue() == juce::var (false));
    // The saved attribute keeps the place of its first occurrence, ahead of HelpOpenedOption, and
    // the second occurrence disappears.
    ASSERT_TRUE (option.setValue (true));
    EXPECT_EQ (sharedConfig().loadFileAsString(), header + "<CONFIG NoOpenGLOption=\"1\" HelpOpenedOption=\"0\"/>\r\n");
}

} // namespace
} // namespace velvra
