// Time and peak memory of the worst outside documents the plug-in meets: host chunks, preset
// files and folders (read while each instance is constructed), the settings file and the user
// default inside it. Each case is built at or just past the reader's limits and run three
// times; the table gives the slowest run and the peak resident memory above what the process
// held before the case (Linux: VmHWM, reset through /proc/self/clear_refs).
#include "HostState.h"
#include "PresetManager.h"
#include "SpecialFolders.h"
#include "VelvraAudioProcessor.h"
#include "XmlReader.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <sys/stat.h>

namespace
{

using velvra::XmlReader;
using Clock = std::chrono::steady_clock;

// Resident and peak resident memory in MB, from /proc/self/status.
double statusMegabytes (const char* field)
{
    // The status file is read afresh on every call. A line such as "VmRSS:   204800 kB" matches
    // when it starts with the field, so the caller passes the colon too. stod skips the blanks and
    // stops at the unit: 204800 / 1024 gives 200 MB.
    std::ifstream status ("/proc/self/status");
    std::string line;

    while (std::getline (status, line))
        if (line.rfind (field, 0) == 0)
            return std::stod (line.substr (std::string (field).size())) / 1024.0;

    // Without the file or the field the result is zero, so the memory columns read 0.0 and the
    // times still stand.
    return 0.0;
}

void resetPeakMemory()
{
    // Linux then sets VmHWM back to the current resident size. The temporary stream is flushed and
    // closed at the end of this statement, so the reset is in force before the next reading.
    std::ofstream ("/proc/self/clear_refs") << "5";
}

// Every special folder in one fresh temporary folder, emptied between cases.
class Roots
{
public:
    Roots()
    {
        // The random suffix keeps two benches running at once out of each other's folders.
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getChildFile ("velvra-xml-bench-" + juce::String::toHexString (juce::Random::getSystemRandom().nextInt64()));
        reset();
    }

    ~Roots()
    {
        // The override is lifted before the tree it points into is deleted.
        velvra::SpecialFolders::setRootsOverride (std::nullopt);
        folder.deleteRecursively (false);
    }

    void reset()
    {
        // False means that symbolic links are not followed: the link cases leave links to
        // /dev/zero in here, and the links must go, not what they point to.
        folder.deleteRecursively (false);

        // These names must match the three roots handed over below.
        for (const auto* name : { "opt", "Documents", "tmp" })
            folder.getChildFile (name).createDirectory();

        velvra::SpecialFolders::setRootsOverride (velvra::FolderRoots { folder.getChildFile ("opt"),
                                                                       folder.getChildFile ("Documents"),
                                                                       folder.getChildFile ("tmp") });
    }

    // This must be the folder the plug-in derives from the "opt" root, or the cases would time a
    // start that finds no document.
    juce::File shared() const { return folder.getChildFile ("opt/tarnwick/velvra"); }
    juce::File factoryPresets() const { return shared().getChildFile ("Presets"); }
    juce::File config() const { return shared().getChildFile ("config.xml"); }

private:
    juce::File folder;
};

//==============================================================================
// Documents at the limits.

juce::String state (const juce::String& content, const juce::String& attributes = {})
{
    // The attributes are pasted in as they are, so they need a leading space. The fixed text
    // around content and attributes is 48 bytes, which the size sums below rely on.
    return "<VELVRASETTINGS presetName=\"x\"" + attributes + ">" + content + "</VELVRASETTINGS>";
}

// Every name new and in descending order, which moves the most entries of JUCE's name pool.
juce::String distinctNames (int count)
{
    juce::String text;

    // Six padded digits make each element 10 bytes, "<n000042/>", and keep text order equal to
    // number order. The size-limit case divides by that 10.
    for (int i = count; i > 0; --i)
        text << "<n" << juce::String (i).paddedLeft ('0', 6) << "/>";

    return text;
}

juce::String filledWith (const juce::String& unit, size_t bytes)
{
    // Only whole units are used, so the result never exceeds the requested bytes: "<a/>x" into 12
    // bytes gives two copies, 10 bytes. The unit must not be empty, since its size is the divisor.
    return juce::String::repeatedString (unit, (int) (bytes / (size_t) unit.getNumBytesAsUTF8()));
}

juce::String elementsWithAttributes (int attributes, size_t bytes)
{
    juce::String element ("<a");

    // The names v0, v1 and so on differ within an element, so no attribute repeats. With 1024
    // attributes one element is 8110 bytes.
    for (int i = 0; i < attributes; ++i)
        element << " v" << i << "=\"\"";

    return filledWith (element + "/>", bytes);
}

// The 256 bytes leave room for the 48 of state() and the 10 of a filler attribute's name and
// quotes.
constexpr size_t nearLimit = XmlReader::maxDocumentBytes - 256;

// The repeats sit at the document's end, so each pass over it reads all of it.
juce::String repeatsAtTheEnd (size_t bytes, int repeats)
{
    // At 4 bytes each, bytes / 8 siblings fill at most half the document. The cap of maxElements -
    // 3 leaves room for the root and the final element, for a total one below the limit.
    const auto siblings = juce::String::repeatedString ("<a/>", juce::jmin (XmlReader::maxElements - 3, (int) bytes / 8));
    // One more than the repeats, because the first occurrence is not a repeat: 3 repeats need four
    // attributes.
    const auto attributes = juce::String::repeatedString (" r=\"1\"", repeats + 1);
    // The 60 covers the fixed text: 48 for the root, 7 for the comment marks and 4 for the last
    // element, so the document ends one byte short of the request. The subtraction is unsigned, so
    // bytes must exceed everything taken from it.
    const auto filler = "<!--" + filledWith ("x", bytes - (size_t) siblings.length() - (size_t) attributes.length() - 60) + "-->";
    return state (filler + siblings + "<b" + attributes + "/>");
}

// The largest document that may still hold every allowed repeat.
constexpr size_t mostRepeatsBytes = XmlReader::maxReparsedBytes / (XmlReader::maxRepeatedAttributes + 1) - 1024;

struct Document
{
    const char* what;
    juce::String text;
};

// The counts step back from the limits by what the root adds. maxDistinctNames - 2 names plus the
// root's name and its attribute's name make exactly the limit, and maxNestingDepth - 1 nested
// elements inside the root reach the full depth.
std::vector<Document> worstDocuments()
{
    return {
        { "distinct names, descending, to the size limit",   state (distinctNames ((int) (nearLimit / 10))) },
        { "distinct names, descending, at the names limit",  state (distinctNames (XmlReader::maxDistinctNames - 2)) },
        { "16 repeats of one attribute at the end, 15 KB",   repeatsAtTheEnd (mostRepeatsBytes, XmlReader::maxRepeatedAttributes) },
        { "3 repeats of one attribute at the end, 64 KB",    repeatsAtTheEnd (nearLimit, 3) },
        { "4 repeats of one attribute at the end, 64 KB",    repeatsAtTheEnd (nearLimit, 4) },
        { "elements with the most attributes, to the limit", state (elementsWithAttributes (XmlReader::maxAttributesPerElement, nearLimit)) },
        { "elements with 1024 attributes, to the limit",     state (elementsWithAttributes (1024, nearLimit)) },
        { "<a/>x to the size limit",                         state (filledWith ("<a/>x", nearLimit)) },
        { "<a/>x at the elements limit",                     state (juce::String::repeatedString ("<a/>x", XmlReader::maxElements / 2 - 1)) },
        { "CDATA sections to the size limit",                state (filledWith ("<![CDATA[]]>", nearLimit)) },
        { "the deepest nesting allowed",                     state (juce::String::repeatedString ("<a>", XmlReader::maxNestingDepth - 1)
                                                                    + juce::String::repeatedString ("</a>", XmlReader::maxNestingDepth - 1)) },
        { "one long attribute, just under the size limit",   state ({}, " filler=\"" + filledWith ("x", nearLimit) + "\"") },
        { "one byte over the size limit",                    state ({}, " filler=\"" + filledWith ("x", XmlReader::maxDocumentBytes) + "\"") },
    };
}

juce::MemoryBlock chunkOf (const juce::String& text)
{
    // The chunk is a four-byte marker, the text's byte count, the UTF-8 text and a closing zero
    // that the count leaves out: 100 bytes of text make a chunk of 109.
    juce::MemoryOutputStream out;
    out.writeInt (0x21324356);
    out.writeInt ((int) text.getNumBytesAsUTF8());
    out << text;
    out.writeByte (0);
    return out.getMemoryBlock();
}

void write (const juce::File& file, const juce::String& text)
{
    // Roots::reset() makes only the three roots, so the folders below them are created here. The
    // null line ending turns off newline conversion, so the file has exactly the bytes of the
    // text, which matters at the size limits.
    file.getParentDirectory().createDirectory();
    file.replaceWithText (text, false, false, nullptr);
}

//==============================================================================
struct Figures
{
    // Each figure is a maximum of its own, so the three may come from different runs.
    double slowestMs = 0;
    double peakAboveStartMb = 0;
    double peakMb = 0;
};

// prepare (untimed) then run, three times; the figures of the slowest run and the highest peak.
Figures measure (const std::function<void()>& prepare, const std::function<void()>& run)
{
    Figures figures;

    for (int i = 0; i < 3; ++i)
    {
        // Preparing comes before the reset, so a peak reached while building files or a processor
        // is not charged to the run. Memory still held afterwards is part of the starting value:
        // from 120 MB to a peak of 185 MB is a rise of 65.
        prepare();
        resetPeakMemory();
        const auto startMb = statusMegabytes ("VmRSS:");
        const auto start = Clock::now();
        run();
        // The clock stops before the status file is read, which keeps that reading out of the
        // time.
        const auto ms = std::chrono::duration<double, std::milli> (Clock::now() - start).count();
        const auto peakMb = statusMegabytes ("VmHWM:");
        figures.slowestMs = std::max (figures.slowestMs, ms);
        figures.peakAboveStartMb = std::max (figures.peakAboveStartMb, peakMb - startMb);
        figures.peakMb = std::max (figures.peakMb, peakMb);
    }

    return figures;
}

juce::String onlyCasesWith; // the command line's first argument: run only the cases naming it

void run (const juce::String& what, const juce::String& outcome, const std::function<void()>& prepare,
          const std::function<void()>& work)
{
    // A skipped case does not call prepare either, so its files are never written. The match is
    // case-sensitive.
    if (! what.contains (onlyCasesWith))
        return;

    const auto figures = measure (prepare, work);
    std::printf ("%-62s %-9s %9.1f ms %8.1f MB %8.1f MB\n", what.toRawUTF8(), outcome.toRawUTF8(),
                 figures.slowestMs, figures.peakAboveStartMb, figures.peakMb);
}

} // namespace

int main (int argc, char** argv)
{
    if (argc > 1)
        onlyCasesWith = argv[1];

    // Declared first and so destroyed last: the message manager outlives every processor made
    // below.
    const juce::ScopedJuceInitialiser_GUI messageThread;
    Roots roots;
    // The processor dies within the call, so the time covers construction and destruction.
    const auto construct = [] { velvra::VelvraAudioProcessor processor; };

    // The widths 12, 11 and 11 are those of the rows' "%9.1f ms" and "%8.1f MB" with their units.
    std::printf ("%-62s %-9s %12s %11s %11s\n", "case", "outcome", "slowest", "peak rise", "peak RSS");

    for (const auto& document : worstDocuments())
    {
        // The verdict comes from this separate, untimed parse of the bare document. In the user
        // default rows it speaks of the inner document, not of the settings file around it.
        const auto outcome = XmlReader::parse (document.text.toRawUTF8(), document.text.getNumBytesAsUTF8()) != nullptr
                                 ? "read" : "refused";
        const auto chunk = chunkOf (document.text);
        std::unique_ptr<velvra::VelvraAudioProcessor> processor;

        // The instance is built in prepare, over empty folders, so the run times
        // setStateInformation alone.
        run (juce::String ("chunk: ") + document.what, outcome,
             [&] { roots.reset(); processor = std::make_unique<velvra::VelvraAudioProcessor>(); },
             [&] { processor->setStateInformation (chunk.getData(), (int) chunk.getSize()); });
        // Freed here so that its memory is not in the starting value of the next cases.
        processor.reset();

        run (juce::String ("preset in the factory folder: ") + document.what, outcome,
             [&] { roots.reset(); write (roots.factoryPresets().getChildFile ("worst.preset"), document.text); }, construct);

        run (juce::String ("settings file: ") + document.what, outcome,
             [&] { roots.reset(); write (roots.config(), document.text); }, construct);

        // The user default is the Base64 text of a document inside the settings file, which the
        // settings file's own size limit bounds.
        const auto base64 = juce::Base64::toBase64 (document.text.toRawUTF8(), document.text.getNumBytesAsUTF8());

        // Base64 turns 3 bytes into 4 characters, so only documents up to about three quarters of
        // the limit get this row. The 100 covers the 32 bytes of the CONFIG element around the
        // text.
        if ((size_t) base64.length() < XmlReader::maxDocumentBytes - 100)
            run (juce::String ("user default: ") + document.what, outcome,
                 [&] { roots.reset(); write (roots.config(), "<CONFIG DefaultPresetOption=\"" + base64 + "\"/>"); }, construct);
    }

    const auto linksTo = [&] (const juce::String& text)
    {
        // The target lies beside the preset folder, not in it, so a scan of that folder meets it
        // only through the 200 links.
        roots.reset();
        const auto target = roots.shared().getChildFile ("target.preset");
        write (target, text);
        roots.factoryPresets().createDirectory();

        for (int i = 0; i < 200; ++i)
            target.createSymbolicLink (roots.factoryPresets().getChildFile ("link" + juce::String (i) + ".preset"), true);
    };

    const auto largeValid = state ({}, " filler=\"" + filledWith ("x", nearLimit) + "\"");
    run ("scan: 200 links to one preset just under the size limit", "-", [&] { linksTo (largeValid); }, construct);
    run ("scan: 200 links to the 16 repeats document", "-",
         [&] { linksTo (repeatsAtTheEnd (mostRepeatsBytes, XmlReader::maxRepeatedAttributes)); }, construct);
    run ("scan: 5000 small presets", "-", [&]
    {
        roots.reset();
        for (int i = 0; i < 5000; ++i)
            write (roots.factoryPresets().getChildFile (juce::String (i) + ".preset"), state ({}, " depth=\"0.5\""));
    }, construct);
    // Opening a FIFO without a writer blocks and /dev/zero has no end, so a scan that opened the
    // first or read the second through would never return.
    run ("scan: a FIFO and a link to /dev/zero named as presets", "-", [&]
    {
        roots.reset();
        roots.factoryPresets().createDirectory();
        ::mkfifo (roots.factoryPresets().getChildFile ("fifo.preset").getFullPathName().toRawUTF8(), 0644);
        juce::File ("/dev/zero").createSymbolicLink (roots.factoryPresets().getChildFile ("zero.preset"), true);
    }, construct);
    // In JUCE's own Base64 form the number before the dot is the decoded size; here it is negative
    // and no data follows.
    run ("settings file: <G base64:=\"-1.\"/>", "-", [&] { roots.reset(); write (roots.config(), "<G base64:=\"-1.\"/>"); }, construct);
    run ("settings file: a link to /dev/zero", "-", [&]
    {
        roots.reset();
        // No write() call creates the parent folder in this case, and the link needs it.
        roots.shared().createDirectory();
        juce::File ("/dev/zero").createSymbolicLink (roots.config(), true);
    }, construct);

    return 0;
}
