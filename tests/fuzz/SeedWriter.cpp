// Writes the fuzz targets' seed inputs: the host chunk, preset file and settings file exactly as
// this build writes them, so fuzzing starts from real documents.
#include "FuzzSupport.h"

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
}

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: " << argv[0] << " CORPUS_FOLDER\n";
        return 2;
    }

    using namespace velvra;
    const juce::File corpus (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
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

        // libFuzzer writes what it finds into the first folder it is given, which must exist.
        for (const auto* target : { "chunk", "preset", "config" })
            corpus.getChildFile (juce::String (target) + "-found").createDirectory();
    }
    catch (const std::exception& error)
    {
        std::cerr << error.what() << "\n";
        return 1;
    }

    return 0;
}
