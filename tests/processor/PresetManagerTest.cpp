// The preset tree, loading and saving presets, the user default preset and the current name.
#include "HostileXml.h"
#include "StateTestSupport.h"
#include "../platform/ChildProcessRun.h"

#include "FileAccess.h"

#include <gtest/gtest.h>

#include <juce_cryptography/juce_cryptography.h>

#include <sys/stat.h>
#include <thread>

namespace velvra
{
namespace
{

// The node type expected for a file or folder depends on its full path alone, so two files with
// the same preset name still have different types. The leading P keeps the type a valid XML name,
// since a hex digest may begin with a digit.
juce::String typeFor (const juce::File& file)
{
    const auto path = file.getFullPathName();
    return "P" + juce::MD5 (path.toRawUTF8(), path.getNumBytesAsUTF8()).toHexString();
}

// Writes the smallest document that counts as a preset. The name goes in unescaped, so callers
// must pass text that is valid inside an XML attribute. Another tag makes a file that can be
// listed but whose parameters are not applied.
void writePreset (const juce::File& file, const juce::String& name, const juce::String& tag = "VELVRASETTINGS")
{
    test::writeText (file, "<" + tag + " depth=\"0.5\" presetName=\"" + name + "\"/>");
}

// "type name" per node, children indented, so a whole tree compares in one expectation.
juce::String describe (const juce::ValueTree& node, int depth = 0)
{
    // Recurses with depth + 1, so a preset inside a top-level folder is indented by two spaces.
    // The order of the lines is the order of the nodes, which makes the comparison check the
    // sorting too.
    juce::String text;

    for (const auto& child : node)
    {
        text << juce::String::repeatedString ("  ", depth) << child.getType().toString() << " "
             << child[PresetManager::nameProperty].toString() << "\n"
             << describe (child, depth + 1);
    }

    return text;
}

// The references are shorthands into the fixture, which is declared first because they bind to its
// members. GoogleTest builds a new object for each test, so presets, settings and names do not
// carry over through it.
class PresetManagerTest : public ::testing::Test
{
protected:
    test::StateFixture fixture;
    PresetManager& presets = fixture.presets;
    const test::TemporaryRoots& roots = fixture.roots;
};

// Folders come before files at each level, and a folder stays a folder even when its name ends in
// .preset. Left out are an empty preset name, text that is not XML, an extension in capitals and
// the deeply nested document. A foreign tag does not keep a file off the list.
TEST_F (PresetManagerTest, ScansTheFoldersIntoASortedTreeOfValidPresets)
{
    const auto factory = roots.factoryPresets();
    writePreset (factory.getChildFile ("b.preset"), "Bravo");
    writePreset (factory.getChildFile ("A.preset"), "Alpha");
    writePreset (factory.getChildFile ("empty.preset"), "");
    test::writeText (factory.getChildFile ("broken.preset"), "presetName=\"not XML at all\"");
    writePreset (factory.getChildFile ("Upper.PRESET"), "Upper case extension");
    writePreset (factory.getChildFile ("other.preset"), "Other", "OTHER");
        // Five thousand elements are opened and never closed. The scan has to get past this file
        // without exhausting the stack and leave it out.
        test::writeText (factory.getChildFile ("deep.preset"), juce::String::repeatedString ("<a>", 5000) + "<VELVRASETTINGS presetName=\"deep\"/>");
    (factory.getChildFile ("x.preset")).createDirectory();
    writePreset (factory.getChildFile ("sub/inner.preset"), "Alpha");
    (factory.getChildFile ("sub/deeper")).createDirectory();
    // The link leads from inside sub back to the factory folder. The expected tree shows it as a
    // node without children: the loop is listed but not entered.
    ASSERT_TRUE (factory.createSymbolicLink (factory.getChildFile ("sub/loop"), true));

    presets.initialisePresets();

    const auto& tree = presets.getPresetTree();
    EXPECT_EQ (tree.getType().toString(), "presets");
    EXPECT_EQ (describe (tree),
               "pfactorydefaultpreset factory default preset\n"
               + typeFor (factory.getChildFile ("sub")) + " sub\n"
               + "  " + typeFor (factory.getChildFile ("sub/deeper")) + " deeper\n"
               + "  " + typeFor (factory.getChildFile ("sub/loop")) + " loop\n"
               + "  " + typeFor (factory.getChildFile ("sub/inner.preset")) + " Alpha\n"
               + typeFor (factory.getChildFile ("x.preset")) + " x.preset\n"
               + typeFor (factory.getChildFile ("A.preset")) + " Alpha\n"
               + typeFor (factory.getChildFile ("b.preset")) + " Bravo\n"
               + typeFor (factory.getChildFile ("other.preset")) + " Other\n");
    // Index 3 follows the factory default, sub and x.preset.
    EXPECT_EQ (tree.getChild (3)[PresetManager::pathProperty].toString(), (factory.getChildFile ("A.preset")).getFullPathName());
    EXPECT_TRUE (roots.userPresets().isDirectory()) << "the user folder is created, but empty it is not listed";
}

TEST_F (PresetManagerTest, TheUserFolderIsListedOnceItHoldsAnything)
{
    (roots.userPresets().getChildFile ("empty folder")).createDirectory();
    presets.initialisePresets();

    // The factory folder gets no node of its own; its content stands directly at the top level.
    // Here it holds nothing, so the user folder comes right after the factory default. One empty
    // subfolder is enough to have it listed.
    const auto userNode = presets.getPresetTree().getChild (1);
    EXPECT_EQ (userNode.getType().toString(), typeFor (roots.userPresets()));
    EXPECT_EQ (userNode[PresetManager::nameProperty].toString(), "User presets");
    EXPECT_EQ (describe (userNode), typeFor (roots.userPresets().getChildFile ("empty folder")) + " empty folder\n");
}

TEST_F (PresetManagerTest, AFolderReachedTwiceIsListedEachTime)
{
    // Links to a sibling and to the user folder: neither is on its own path, so neither is a loop.
    const auto factory = roots.factoryPresets();
    writePreset (factory.getChildFile ("shared/s.preset"), "Shared");
    writePreset (roots.userPresets().getChildFile ("mine.preset"), "Mine");
    ASSERT_TRUE (factory.getChildFile ("shared").createSymbolicLink (factory.getChildFile ("alias"), true));
    ASSERT_TRUE (roots.userPresets().createSymbolicLink (factory.getChildFile ("to user"), true));

    presets.initialisePresets();

    // Types are built from the path by which a file was reached, not from the link's target. So
    // s.preset appears under alias and under shared with two different types, and mine.preset
    // appears under the link and under the user folder.
    EXPECT_EQ (describe (presets.getPresetTree()),
               "pfactorydefaultpreset factory default preset\n"
               + typeFor (factory.getChildFile ("alias")) + " alias\n"
               + "  " + typeFor (factory.getChildFile ("alias/s.preset")) + " Shared\n"
               + typeFor (factory.getChildFile ("shared")) + " shared\n"
               + "  " + typeFor (factory.getChildFile ("shared/s.preset")) + " Shared\n"
               + typeFor (factory.getChildFile ("to user")) + " to user\n"
               + "  " + typeFor (factory.getChildFile ("to user/mine.preset")) + " Mine\n"
               + typeFor (roots.userPresets()) + " User presets\n"
               + "  " + typeFor (roots.userPresets().getChildFile ("mine.preset")) + " Mine\n");
}

TEST_F (PresetManagerTest, LinksThatFanOutAtEveryLevelEndTheScan)
{
    // Three links per level to the next: without a bound the tree grows as 3 to the power of
    // the depth.
    const auto levels = roots.commonData().getChildFile ("levels");

    // Builds a chain of folders outside the scanned places. The next folder is created before the
    // links because they point to it; the following pass meets it as an existing folder. The last
    // one, numbered maxFolderDepth, stays empty.
    for (int level = 0; level < PresetManager::maxFolderDepth; ++level)
    {
        const auto folder = levels.getChildFile (juce::String (level));
        const auto next = levels.getChildFile (juce::String (level + 1));
        folder.createDirectory();
        next.createDirectory();

        for (const auto* link : { "a", "b", "c" })
            ASSERT_TRUE (next.createSymbolicLink (folder.getChildFile (link), true));
    }

    // The factory folder itself becomes a link to level 0, which is how the scan gets into the
    // chain.
    ASSERT_TRUE (levels.getChildFile ("0").createSymbolicLink (roots.factoryPresets(), true));
    writePreset (roots.userPresets().getChildFile ("mine.preset"), "Mine");

    presets.initialisePresets();

    const auto& tree = presets.getPresetTree();
    // The user folder is listed last. Its presence shows that the limit reached among the links
    // did not use up the share of the second scan.
    EXPECT_EQ (tree.getChild (tree.getNumChildren() - 1)[PresetManager::nameProperty].toString(), "User presets")
        << "the user folder has an allowance of its own";
}

// The nodes are sorted by file name after the factory default: gone is 1, half is 2 and other is
// 3. The scan runs while gone.preset still exists, so its node outlives the file.
TEST_F (PresetManagerTest, LoadsWhatANodeStandsFor)
{
    writePreset (roots.factoryPresets().getChildFile ("half.preset"), "Half");
    writePreset (roots.factoryPresets().getChildFile ("other.preset"), "Other", "OTHER");
    writePreset (roots.factoryPresets().getChildFile ("gone.preset"), "Gone");
    presets.initialisePresets();
    auto* depth = fixture.processor.getParameters()[0];

    const auto tree = presets.getPresetTree();
    presets.loadPreset (tree.getChild (2));
    EXPECT_EQ (depth->getValue(), 0.5f);
    EXPECT_EQ (presets.getCurrentPresetName(), "Half");

    presets.loadPreset (tree.getChild (3));
    EXPECT_EQ (depth->getValue(), 0.5f) << "another tag leaves the parameters";
    // The foreign document sets the current name although its parameters are ignored.
    EXPECT_EQ (presets.getCurrentPresetName(), "Other");

    (roots.factoryPresets().getChildFile ("gone.preset")).deleteFile();
    presets.loadPreset (tree.getChild (1));
    // Loading a node whose file has disappeared leaves the name as it was.
    EXPECT_EQ (presets.getCurrentPresetName(), "Other");

    presets.loadPreset (tree.getChild (0));
    // The factory default has no file behind it; loading its node puts the parameter back to its
    // default.
    EXPECT_EQ (depth->getValue(), depth->getDefaultValue());
    EXPECT_EQ (presets.getCurrentPresetName(), "factory default preset");
}

TEST_F (PresetManagerTest, SavesAPresetFileAnnouncesItAndListsIt)
{
    presets.initialisePresets();
    test::RecordingListener listener;
    presets.addPresetListener (&listener);

    const auto file = roots.userPresets().getChildFile ("My Tone.preset");
    ASSERT_TRUE (presets.saveUserPreset (file));

    // Built after the save from the same processor. No parameter changes in between, so it
    // describes the state that was written.
    auto expected = HostState::createStateXml (fixture.processor, "My Tone");
    // The part before the first blank line is replaced by the literal header, so the header is
    // checked character by character and the body against createStateXml.
    EXPECT_EQ (file.loadFileAsString(), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n"
                                        + expected->toString().fromFirstOccurrenceOf ("\r\n\r\n", false, false));
    EXPECT_TRUE (file.loadFileAsString().contains ("\r\n               "))
        << "attributes wrap at 60 columns under the tag";
    EXPECT_TRUE (file.loadFileAsString().endsWith ("presetName=\"My Tone\"/>\r\n"));
    // Exactly one announcement, with the name taken from the file name without its extension.
    EXPECT_EQ (listener.names, juce::StringArray ("My Tone"));
    // The new file is in the tree although the test asked for no new scan: saving refreshes the
    // list.
    EXPECT_EQ (describe (presets.getPresetTree().getChild (1)), typeFor (file) + " My Tone\n");

    // A name without the extension gets it, or the file would never be listed.
    ASSERT_TRUE (presets.saveUserPreset (roots.userPresets().getChildFile ("Plain")));
    EXPECT_TRUE ((roots.userPresets().getChildFile ("Plain.preset")).existsAsFile());
    EXPECT_EQ (presets.getCurrentPresetName(), "Plain");
    EXPECT_EQ (presets.getPresetTree().getChild (1).getNumChildren(), 2);

    // The listener lives on this test's stack while the manager belongs to the fixture and lives
    // longer, so it has to be removed before the test returns.
    presets.removePresetListener (&listener);
}

// Three kinds of failure: the target is a folder with content, its parent folder does not exist,
// or the existing file is write-protected. Each must return false and leave name, listeners and
// disk untouched.
TEST_F (PresetManagerTest, AFailedSaveIsReportedAndChangesNothing)
{
    presets.initialisePresets();
    test::RecordingListener listener;
    presets.addPresetListener (&listener);

    const auto occupied = roots.userPresets().getChildFile ("Taken.preset");
    (occupied.getChildFile ("inside")).createDirectory();

    const auto writeProtected = roots.userPresets().getChildFile ("Locked.preset");
    writePreset (writeProtected, "Locked");
    // On POSIX, replacing a file by a rename needs write permission on the folder, not on the
    // file. The file's own protection therefore has to be respected separately, which the checks
    // of content and mode below cover.
    ASSERT_TRUE (writeProtected.setReadOnly (true));
    const auto lockedContent = writeProtected.loadFileAsString();

    EXPECT_FALSE (presets.saveUserPreset (occupied));
    EXPECT_FALSE (presets.saveUserPreset (roots.userPresets().getChildFile ("missing folder/x.preset")));
    EXPECT_FALSE (presets.saveUserPreset (writeProtected));
    EXPECT_TRUE (listener.names.isEmpty());
    EXPECT_EQ (presets.getCurrentPresetName(), "factory default preset");
    EXPECT_TRUE ((occupied.getChildFile ("inside")).isDirectory());
    EXPECT_EQ (writeProtected.loadFileAsString(), lockedContent);
    EXPECT_TRUE (FileAccess::isWriteProtected (writeProtected)) << "the file keeps its mode";

    presets.removePresetListener (&listener);
}

TEST_F (PresetManagerTest, TheUserDefaultIsStoredAsBase64ListedFirstAndUsedAtStartUp)
{
    presets.initialisePresets();
    // 0.25 differs from the parameter's starting value and is exactly representable, so it appears
    // in the document as plain 0.25.
    fixture.processor.getParameters()[0]->setValueNotifyingHost (0.25f);
    ASSERT_TRUE (presets.saveUserDefaultPreset());
    EXPECT_EQ (presets.getCurrentPresetName(), "user default preset");

    juce::MemoryOutputStream decoded;
    // The option holds the whole document as Base64, header included. Decoding it here checks the
    // stored form itself, without going through the loading code.
    ASSERT_TRUE (juce::Base64::convertFromBase64 (decoded, DefaultPresetOption (fixture.store).getValue().toString()));
    const auto document = decoded.toUTF8();
    EXPECT_TRUE (document.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<VELVRASETTINGS depth=\"0.25\""));
    EXPECT_TRUE (document.endsWith ("presetName=\"user default preset\"/>\r\n"));

    const auto& tree = presets.getPresetTree();
    EXPECT_EQ (tree.getChild (0).getType().toString(), "puserdefaultpreset");
    EXPECT_EQ (tree.getChild (1).getType().toString(), "pfactorydefaultpreset");

    // A second instance on the same machine starts with it.
    VelvraAudioProcessor second;
    // The second processor was given no state, so 0.25 can come only from the stored default.
    EXPECT_EQ (second.getParameters()[0]->getValue(), 0.25f);
    EXPECT_EQ (second.getPresetManager().getCurrentPresetName(), "user default preset");
}

TEST_F (PresetManagerTest, ACorruptUserDefaultIsHarmless)
{
    // The two texts fail at different stages: the first is not Base64, the second decodes but is
    // not XML.
    for (const auto& text : { juce::String ("%%% not base64 %%%"), juce::Base64::toBase64 ("not a document") })
    {
        SCOPED_TRACE (text);
        DefaultPresetOption (fixture.store).setValue (text);
        // Set anew for both texts to a value other than the default, so that a reset to defaults
        // would be noticed as well as a value from the document.
        fixture.processor.getParameters()[0]->setValueNotifyingHost (0.3f);
        presets.loadStartupPreset();
        EXPECT_EQ (fixture.processor.getParameters()[0]->getValue(), 0.3f) << "nothing is applied";
        EXPECT_EQ (presets.getCurrentPresetName(), "factory default preset") << "the name stays";
    }
}

// Lists the names of the direct children, without types or deeper levels. Hostile documents share
// the name x, so their order among themselves does not matter to the comparison.
juce::StringArray namesOf (const juce::ValueTree& node)
{
    juce::StringArray names;

    for (const auto& child : node)
        names.add (child[PresetManager::nameProperty].toString());

    return names;
}

// Sends the same documents in by three ways: the scan, loading by path and the stored user
// default. A well-formed one may be listed and may set the name x, but must not move the
// parameter; the others must do nothing at all. The large document is the counterpart that has to
// work in full.
TEST_F (PresetManagerTest, HostileFilesAndUserDefaultsAreNeitherListedNorApplied)
{
    const auto factory = roots.factoryPresets();
    const auto documents = test::hostileDocuments();
    writePreset (factory.getChildFile ("good.preset"), "Good");
    test::writeText (factory.getChildFile ("large.preset"),
                     test::largeDocument ("VELVRASETTINGS", "depth=\"0.25\" presetName=\"Large\""));
    factory.getChildFile ("folder.preset").createDirectory();

    // Writes the bytes as they are. Going through a string could alter a document whose encoding
    // is part of what is tested.
    for (size_t i = 0; i < documents.size(); ++i)
        factory.getChildFile ("hostile" + juce::String ((int) i) + ".preset").replaceWithData (documents[i].bytes.getData(),
                                                                                              documents[i].bytes.getSize());

    // Every processor scans the presets while it is constructed.
    VelvraAudioProcessor constructed;
    // The expected order follows the file names, not the preset names: good, then the hostile
    // files, then large. That is why Large comes after the x entries, and the folder comes before
    // all files.
    juce::StringArray listed ({ "factory default preset", "folder.preset", "Good" });
    for (const auto& document : documents)
        if (document.wellFormed)
            listed.add ("x");
    listed.add ("Large");

    EXPECT_EQ (namesOf (constructed.getPresetManager().getPresetTree()), listed);
    presets.initialisePresets();
    EXPECT_EQ (namesOf (presets.getPresetTree()), listed);

    auto* depth = fixture.processor.getParameters()[0];
    // Differs from the 0.25 of the large document, whose loading at the end therefore shows as a
    // change.
    depth->setValueNotifyingHost (0.75f);

    for (size_t i = 0; i < documents.size(); ++i)
    {
        SCOPED_TRACE (documents[i].what);
        const auto expectedName = documents[i].wellFormed ? "x" : "before";

        presets.setCurrentPresetName ("before");
        // loadPreset finds the file by the path property, so a node made by hand also reaches
        // files that the scan left out. The name is reset first, or the result of the previous
        // pass could hide a failure.
        juce::ValueTree node ("P");
        node.setProperty (PresetManager::pathProperty,
                          factory.getChildFile ("hostile" + juce::String ((int) i) + ".preset").getFullPathName(), nullptr);
        presets.loadPreset (node);
        EXPECT_EQ (depth->getValue(), 0.75f);
        EXPECT_EQ (presets.getCurrentPresetName(), expectedName);

        presets.setCurrentPresetName ("before");
        // Puts the same bytes in as the user default, asserted because a failed store would leave
        // the previous document to be tested again.
        ASSERT_TRUE (DefaultPresetOption (fixture.store).setValue (juce::Base64::toBase64 (documents[i].bytes.getData(),
                                                                                          documents[i].bytes.getSize())));
        presets.loadStartupPreset();
        EXPECT_EQ (depth->getValue(), 0.75f);
        EXPECT_EQ (presets.getCurrentPresetName(), expectedName);
    }

    presets.setCurrentPresetName ("before");
    // Index 1 is folder.preset, since folders are sorted before files.
    presets.loadPreset (presets.getPresetTree().getChild (1));
    EXPECT_EQ (presets.getCurrentPresetName(), "before") << "a folder in a preset file's place loads nothing";

    // The last node is Large: the user folder is empty here and not listed.
    presets.loadPreset (presets.getPresetTree().getChild (presets.getPresetTree().getNumChildren() - 1));
    EXPECT_EQ (depth->getValue(), 0.25f);
    EXPECT_EQ (presets.getCurrentPresetName(), "Large");
}

TEST_F (PresetManagerTest, FifosAndDevicesNamedAsPresetsAreSkippedWithoutBlocking)
{
    // A FIFO blocks open() until a writer comes and /dev/zero never ends: on a fault either
    // would hold the test process for ever.
    VELVRA_RUN_TEST_IN_CHILD_PROCESS()

    const auto factory = roots.factoryPresets();
    writePreset (factory.getChildFile ("good.preset"), "Good");

    // Both places are scanned, so both get the two special files. mkfifo does not create missing
    // folders, so the folders have to exist by now.
    for (const auto& folder : { factory, roots.userPresets() })
    {
        ASSERT_EQ (::mkfifo (folder.getChildFile ("fifo.preset").getFullPathName().toRawUTF8(), 0644), 0);
        ASSERT_TRUE (juce::File ("/dev/zero").createSymbolicLink (folder.getChildFile ("zero.preset"), true));
    }

    // Every processor scans the presets while it is constructed.
    VelvraAudioProcessor constructed;
    // The user folder is missing from the names although it has two entries: neither is a preset
    // or a folder to list.
    EXPECT_EQ (namesOf (constructed.getPresetManager().getPresetTree()),
               juce::StringArray ({ "factory default preset", "Good" }));

    presets.setCurrentPresetName ("before");

    // The scan skips these files, but a node can still name them. This checks that loading by path
    // refuses them too and returns.
    for (const auto* name : { "fifo.preset", "zero.preset" })
    {
        juce::ValueTree node ("P");
        node.setProperty (PresetManager::pathProperty, factory.getChildFile (name).getFullPathName(), nullptr);
        presets.loadPreset (node);
    }

    EXPECT_EQ (presets.getCurrentPresetName(), "before");
}

// The two folders reach different limits: large files exhaust the bytes in the factory folder,
// small ones the file count in the user folder. That both limits are reached in full shows that
// the folders do not share one allowance.
TEST_F (PresetManagerTest, AScanReadsABoundedNumberOfFilesAndBytes)
{
    // Links to one large preset bound the scan by its bytes, many small presets by its files.
    const auto large = roots.commonData().getChildFile ("large.preset");
    test::writeText (large, test::largeDocument ("VELVRASETTINGS", "presetName=\"Large\""));
    roots.factoryPresets().createDirectory();

    // Integer division drops the link that would fit only in part. With a limit of 100 bytes and a
    // file of 30, three links fit and a fourth would need 120. The size counts again for each
    // link, though all lead to the same file.
    const auto linksThatFit = (int) (PresetManager::maxPresetBytesPerScan / (size_t) large.getSize());

    // Ten more than fit, so the scan has to stop at the limit and not at the end of the folder.
    for (int i = 0; i < linksThatFit + 10; ++i)
        ASSERT_TRUE (large.createSymbolicLink (roots.factoryPresets().getChildFile ("link" + juce::String (i) + ".preset"), true));

    for (int i = 0; i < PresetManager::maxPresetFilesPerScan + 10; ++i)
        writePreset (roots.userPresets().getChildFile (juce::String (i) + ".preset"), "Small");

    presets.rescanPresets();

    const auto& tree = presets.getPresetTree();
    const auto listedLinks = tree.getNumChildren() - 2; // less the factory default and the user folder
    EXPECT_EQ (listedLinks, linksThatFit);
    EXPECT_EQ (tree.getChild (tree.getNumChildren() - 1).getNumChildren(), PresetManager::maxPresetFilesPerScan);
}

TEST_F (PresetManagerTest, AUserDefaultThatCouldNotBeSavedIsNotShownAsStored)
{
    presets.initialisePresets();
    test::RecordingListener listener;
    presets.addPresetListener (&listener);

    // The settings file can no longer be replaced: its folder is gone.
    fixture.store.getConfigFile().getParentDirectory().deleteRecursively();

    EXPECT_FALSE (presets.saveUserDefaultPreset());
    EXPECT_TRUE (listener.names.isEmpty());
    // The option still reads as empty, so the rejected value is not kept in memory either. A value
    // left there would make the following scan list a user default that is lost at the next start.
    EXPECT_EQ (DefaultPresetOption (fixture.store).getValue(), juce::var (juce::String()));
    presets.rescanPresets();
    EXPECT_EQ (presets.getPresetTree().getChild (0).getType().toString(), "pfactorydefaultpreset");

    presets.removePresetListener (&listener);
}

// The test runs on the message thread, where listeners are called before setCurrentPresetName
// returns; no messages are dispatched before the order is compared. An empty name is announced as
// "preset", and setting the same name twice announces it twice.
TEST_F (PresetManagerTest, TheCurrentNameIsAnnouncedLastListenerFirstOnTheMessageThread)
{
    EXPECT_EQ (presets.getCurrentPresetName(), "factory default preset") << "the start-up preset";

    juce::StringArray order;
    // Both listeners write to one shared list, so it records the order between them. The list is
    // declared first and outlives the references to it.
    struct Named : PresetListener
    {
        Named (juce::StringArray& log, juce::String n) : order (log), name (std::move (n)) {}
        void presetChanged (const juce::String& newName) override { order.add (name + ":" + newName); }
        juce::StringArray& order;
        juce::String name;
    } first (order, "first"), second (order, "second");

    presets.addPresetListener (&first);
    presets.addPresetListener (&second);
    presets.setCurrentPresetName ({});
    presets.setCurrentPresetName ("Same");
    presets.setCurrentPresetName ("Same");
    EXPECT_EQ (order, juce::StringArray ({ "second:preset", "first:preset", "second:Same", "first:Same",
                                           "second:Same", "first:Same" }));
    presets.removePresetListener (&second);
    presets.removePresetListener (&first);
}

TEST_F (PresetManagerTest, ANameSetOnAHostThreadReachesListenersOnTheMessageThread)
{
    test::RecordingListener listener;
    presets.addPresetListener (&listener);

    // Names are set from a thread other than the message thread, while this thread reads the
    // current name at the same time.
    std::thread hostThread ([this]
    {
        for (int i = 0; i < 1000; ++i)
            presets.setCurrentPresetName ("restored " + juce::String (i));
    });

    // Waits for the first restored name, so that the start-up name is gone and the prefix check
    // below holds for any complete name.
    while (! presets.getCurrentPresetName().startsWith ("restored"))
        std::this_thread::yield();

    // The reader on this thread never sees a torn string while the host thread writes.
    for (int i = 0; i < 1000; ++i)
        EXPECT_TRUE (presets.getCurrentPresetName().startsWith ("restored "));

    // Joining first means all 1000 names have been set before messages are dispatched, so the last
    // announcement must carry the final one. How many announcements arrive is left open; one is
    // enough.
    hostThread.join();
    test::dispatchPendingMessages();

    ASSERT_FALSE (listener.names.isEmpty());
    EXPECT_EQ (listener.names.strings.getLast(), "restored 999");
    EXPECT_TRUE (listener.onMessageThread);
    presets.removePresetListener (&listener);
}

// Destroying the processor while its listener is running on another thread must block until that
// call has returned. The flags force this overlap: listening, then delivering, then destroying,
// then returned. The host thread samples returned directly after the destruction.
TEST_F (PresetManagerTest, AProcessorDestroyedOnAHostThreadWaitsForAnAnnouncementInProgress)
{
    // The listener holds the message thread inside the announcement until the host thread has
    // begun destroying the processor, and then a little longer.
    struct SlowListener : PresetListener
    {
        void presetChanged (const juce::String&) override
        {
            // Later announcements return at once, so the wait below happens a single time.
            if (delivering.exchange (true))
                return;

            while (! destroying)
                std::this_thread::yield();

            // Gives the host thread time to get into the destructor. If that did not wait, it
            // would finish within these 50 ms and find returned still false.
            std::this_thread::sleep_for (std::chrono::milliseconds (50));
            returned = true;
        }

        // Atomic because the host thread and the message thread both use them without a lock.
        std::atomic<bool> delivering { false }, destroying { false }, returned { false };
    } listener;

    std::atomic<VelvraAudioProcessor*> created { nullptr };
    std::atomic<bool> listening { false }, finished { false }, returnedBeforeDestroyed { false };

    std::thread hostThread ([&]
    {
        auto processor = std::make_unique<VelvraAudioProcessor>();
        // Published after the constructor has finished, so the other thread gets a complete
        // processor.
        created = processor.get();

        // Holds the name back until the listener is registered; otherwise the announcement could
        // go out with nobody to receive it and both threads would wait for ever.
        while (! listening)
            std::this_thread::yield();

        processor->getPresetManager().setCurrentPresetName ("restored by the host");

        // From here the message thread is inside presetChanged, so the destruction begins in the
        // middle of a delivery.
        while (! listener.delivering)
            std::this_thread::yield();

        listener.destroying = true;
        processor.reset();
        // Read before finished is set: once finished is true, the main thread leaves its loop and
        // relies on this result.
        returnedBeforeDestroyed = listener.returned.load();
        finished = true;
    });

    while (created == nullptr)
        std::this_thread::yield();

    // The pointer is valid here because the host thread keeps the processor alive until listening
    // is set, and this thread does not use it after that.
    created.load()->getPresetManager().addPresetListener (&listener);
    listening = true;

    // This thread has to go on delivering messages, since the announcement arrives through them.
    // The argument true makes the call return when the queue is empty, so finished is looked at
    // again.
    while (! finished)
        juce::dispatchNextMessageOnSystemQueue (true);

    hostThread.join();
    EXPECT_TRUE (returnedBeforeDestroyed);
}

} // namespace
} // namespace velvra
