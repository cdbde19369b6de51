// Shared pieces of the editor window tests: the whole editor over a processor running the real
// engine in temporary folders, with the manual and the website opened through a recording opener.
#pragma once

#include "../graph/GraphFixture.h"
#include "../overlays/OverlayFixture.h"
#include "../WidgetTestSupport.h"

#include "VelvraAudioProcessorEditor.h"
#include "widgets/NumberSlider.h"
#include "widgets/VelvraKnob.h"
#include "widgets/VelvraSelector.h"
#include "widgets/VelvraToggle.h"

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

    /** Steps every animation shown in the editor once, as one tick of their timers would: a test
        that needs the drawing settled counts ticks instead of hoping the timers fired. */
    void tickEditor() { tickAll (*editor); }

    juce::File manualFile() const { return roots.sharedSettings().getChildFile ("velvra_ManualFAQ.pdf"); }
    juce::File markerFile() const { return roots.sharedSettings().getChildFile ("disableOpenGL.xml"); }

    /** An option as a fresh store reads it from the settings file. */
    juce::var storedOption (const juce::String& name) const { return ConfigStore (roots.get()).getProperty (name); }

    juce::StringArray opened;
    std::unique_ptr<VelvraAudioProcessorEditor> editor;

private:
    template <typename Animated>
    static void tickIf (juce::Component& c)
    {
        if (auto* animated = dynamic_cast<Animated*> (&c))
            animated->timerCallback();
    }

    static void tickAll (juce::Component& c)
    {
        tickIf<VelvraGraph> (c);
        tickIf<VelvraKnob> (c);
        tickIf<NumberSlider> (c);
        tickIf<VelvraToggle> (c);
        tickIf<VelvraSelector> (c);
        for (auto* child : c.getChildren())
            tickAll (*child);
    }
};

} // namespace velvra::test
