// Writes the fuzz targets' seed inputs: the host chunk, preset file, settings file and user
// default exactly as this build writes them, so fuzzing starts from real documents; then every
// hand-made hostile document of the seeds folder, and large ones made here, in the form each
// target reads (a chunk, a file, Base64 text), and the hostile chunks aimed at the wrappers.
#include "FuzzSupport.h"
#include "../host/HostileChunks.h"

#include "ConfigOption.h"

#include <iostream>

namespace
{
    void writeSeed (const juce::File& folder, const juce::String& name, const juce::MemoryBlock& bytes)
    {
        folder.createDirectory();

        if (! folder.getChildFile (name).replaceWithData (bytes.getData(), bytes.getSize()))
            throw std::runtime_error (("cannot write seed " + name).toStdString());
    }

    void writeSeed (const juce::File& folder, const juce::String& name, const juce::File& source)
    {
        juce::MemoryBlock bytes;

        if (! source.loadFileAsData (bytes))
            throw std::runtime_error (("cannot read " + source.getFullPathName()).toStdString());

        writeSeed (folder, name, bytes);
    }

    void setEveryParameter (juce::AudioProcessor& processor, juce::Random& random)
    {
        for (auto* parameter : processor.getParameters())
            parameter->setValueNotifyingHost (random.nextFloat());
    }

    /** The host chunk around a document: magic, length, the text and a zero byte. */
    juce::MemoryBlock hostChunk (const juce::MemoryBlock& document)
    {
        juce::MemoryOutputStream out;
        out.writeInt (0x21324356);
        out.writeInt ((int) document.getSize());
        out.write (document.getData(), document.getSize());
        out.writeByte (0);
        return out.getMemoryBlock();
    }

    /** The VST3 wrapper's private section as it writes it, with the host's bypass off. */
    juce::MemoryBlock bypassSection()
    {
        juce::ValueTree section (velvra::test::privateSectionMagic);
        section.setProperty ("Bypass", false, nullptr);
        juce::MemoryOutputStream out;
        section.writeToStream (out);
        return out.getMemoryBlock();
    }

    juce::MemoryBlock base64Of (const juce::MemoryBlock& document)
    {
        const auto text = juce::Base64::toBase64 (document.getData(), document.getSize());
        return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
    }

    /** A document in the form each target reads it, under the prefix of its folders. */
    void writeDocument (const juce::File& corpus, const juce::String& prefix, const juce::String& name,
                        const juce::MemoryBlock& document)
    {
        const auto chunk = hostChunk (document);
        writeSeed (corpus.getChildFile (prefix + "chunk"), name, chunk);
        writeSeed (corpus.getChildFile (prefix + "preset"), name, document);
        writeSeed (corpus.getChildFile (prefix + "config"), name, document);
        writeSeed (corpus.getChildFile (prefix + "userdefault"), name, base64Of (document));
        writeSeed (corpus.getChildFile (prefix + "vst3"), name, velvra::test::withPrivateSection (chunk, bypassSection()));
        writeSeed (corpus.getChildFile (prefix + "vst2"), name, chunk);
    }

    void writeDocuments (const juce::File& corpus, const juce::String& prefix, const juce::File& folder)
    {
        for (const auto& file : folder.findChildFiles (juce::File::findFiles, false))
        {
            juce::MemoryBlock document;
            if (! file.loadFileAsData (document))
                throw std::runtime_error (("cannot read " + file.getFullPathName()).toStdString());
            writeDocument (corpus, prefix, file.getFileName(), document);
        }
    }

    juce::MemoryBlock bytesOf (const juce::String& text) { return { text.toRawUTF8(), text.getNumBytesAsUTF8() }; }

    /** Documents whose cost grows faster than their size, made about `size` bytes long. */
    std::vector<std::pair<juce::String, juce::MemoryBlock>> costlyDocuments (int size)
    {
        juce::MemoryOutputStream names, attributes;
        // Distinct element names in descending order: each is pooled at the front of a sorted array.
        for (int i = size / 12; i > 0; --i)
            names << "<n" << juce::String (i).paddedLeft ('0', 8) << "/>";
        for (int i = 0; i < 1024; ++i)
            attributes << " a" << i << "=\"\"";
        const auto element = "<a" + attributes.toString() + "/>";
        const auto wide = juce::String::repeatedString (element, juce::jmax (1, size / element.length()));
        const auto siblings = juce::String::repeatedString ("<a/>", size / 4);
        const auto mixed = juce::String::repeatedString ("<a/>x", size / 5);
        const auto repeatedDepth = juce::String::repeatedString (" depth=\"0.5\"", 16);

        return {
            { "descending-names", bytesOf ("<VELVRASETTINGS presetName=\"x\">" + names.toString() + "</VELVRASETTINGS>") },
            { "siblings-repeated-attribute", bytesOf ("<VELVRASETTINGS" + repeatedDepth + ">" + siblings + "</VELVRASETTINGS>") },
            { "many-attributes", bytesOf ("<VELVRASETTINGS presetName=\"x\">" + wide + "</VELVRASETTINGS>") },
            { "empty-elements-and-text", bytesOf ("<VELVRASETTINGS presetName=\"x\">" + mixed + "</VELVRASETTINGS>") },
        };
    }
}

int main (int argc, char** argv)
{
    if (argc != 3)
    {
        std::cerr << "usage: " << argv[0] << " CORPUS_FOLDER SEEDS_FOLDER\n";
        return 2;
    }

    using namespace velvra;
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    const juce::File seeds (juce::File::getCurrentWorkingDirectory().getChildFile (argv[2]));
    const auto& roots = fuzz::environment().roots;
    VelvraAudioProcessor processor;
    auto& presets = processor.getPresetManager();
    juce::Random random (20240611);

    try
    {
        juce::MemoryBlock chunk;
        processor.getStateInformation (chunk);
        writeSeed (corpus.getChildFile ("chunk"), "default", chunk);

        setEveryParameter (processor, random);
        presets.setCurrentPresetName (juce::CharPointer_UTF8 ("Bright & \"airy\" <mix> \xc3\xbc"));
        processor.getStateInformation (chunk);
        writeSeed (corpus.getChildFile ("chunk"), "random", chunk);
        writeSeed (corpus.getChildFile ("vst2"), "random", chunk);
        writeSeed (corpus.getChildFile ("vst3"), "random", test::withPrivateSection (chunk, bypassSection()));

        const auto presetFile = roots.userPresets().getChildFile ("My Tone.preset");
        if (! presets.saveUserPreset (presetFile))
            throw std::runtime_error ("cannot save a preset");
        writeSeed (corpus.getChildFile ("preset"), "user", presetFile);

        auto& store = processor.getConfigStore();
        NoOpenGlOption (store).setValue (true);
        HelpOpenedOption (store).setValue (false);
        if (! presets.saveUserDefaultPreset())
            throw std::runtime_error ("cannot save the user default");
        writeSeed (corpus.getChildFile ("config"), "with-user-default", store.getConfigFile());
        const auto userDefault = DefaultPresetOption (store).getValue().toString();
        writeSeed (corpus.getChildFile ("userdefault"), "user-default", bytesOf (userDefault));

        const auto hostile = test::hostileChunks();
        for (size_t i = 0; i < hostile.size(); ++i)
            for (const auto* target : { "chunk", "vst3", "vst2" })
                writeSeed (corpus.getChildFile (target), "hostile-chunk-" + juce::String ((int) i), hostile[i].bytes);

        writeDocuments (corpus, {}, seeds.getChildFile ("documents"));
        for (const auto size : { 64 * 1024, 4 * 1024 * 1024 })
            for (const auto& [name, document] : costlyDocuments (size))
                writeDocument (corpus, {}, name + "-" + juce::String (size / 1024) + "k", document);

        // libFuzzer writes what it finds into the first folder it is given, which must exist.
        for (const auto* target : { "chunk", "preset", "config", "userdefault", "vst3", "vst2" })
            corpus.getChildFile (juce::String (target) + "-found").createDirectory();
    }
    catch (const std::exception& error)
    {
        std::cerr << error.what() << "\n";
        return 1;
    }

    return 0;
}
