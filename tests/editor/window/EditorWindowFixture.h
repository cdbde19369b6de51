// Shared pieces of the editor window tests: the whole editor over a processor running the real
// engine in temporary folders, with the manual and the website opened through a recording opener.
#pragma once

#include "../graph/GraphFixture.h"
#include "../overlays/OverlayFixture.h"
#include "../WidgetTestSupport.h"

#include "VelvraAudioProcessorEditor.h"

#include <memory>

namespace velvra::test
{

struct EditorWindowFixture : RunningGraphFixture
{
    ~EditorWindowFixture() override { editor.reset(); }

    VelvraAudioProcessorEditor& openEditor()
    {
        editor = std::make_unique<VelvraAudioProcessorEditor> (processor, [this] (const juce::String& target)
                                                               {
                                                                   opened.add (target);
                                                                   return true;
                                                               });
        return *editor;
    }

    VelvraGui& panel() { return editor->getPanel(); }

    /** Lets the editor's timers run and repaint for a while, as the host's message loop would. */
    static void runMessageLoopFor (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;
        while (juce::Time::getMillisecondCounter() < end)
        {
            dispatchPendingMessages();
            juce::Thread::sleep (2);
        }
    }

    juce::File manualFile() const { return roots.sharedSettings().getChildFile ("velvra_ManualFAQ.pdf"); }
    juce::File markerFile() const { return roots.sharedSettings().getChildFile ("disableOpenGL.xml"); }

    /** An option as a fresh store reads it from the settings file. */
    juce::var storedOption (const juce::String& name) const { return ConfigStore (roots.get()).getProperty (name); }

    juce::StringArray opened;
    std::unique_ptr<VelvraAudioProcessorEditor> editor;
};

} // namespace velvra::test
