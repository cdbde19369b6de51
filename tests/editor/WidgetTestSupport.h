// Pieces shared by the widget tests: the pointer placed for the widgets' timers, a panel wearing
// the editor's look, host events to compare with, and pixel probes.
#pragma once

#include "EditorFixture.h"

#include "look/VelvraLookAndFeel.h"
#include "widgets/PointerPosition.h"

#include "AudioParamChoiceSync.h"
#include "AudioParamFloatSync.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra::test
{

inline const juce::ModifierKeys altHeld { juce::ModifierKeys::altModifier | juce::ModifierKeys::leftButtonModifier };

inline juce::MouseWheelDetails wheel (float deltaY)
{
    return { 0.0f, deltaY, false, false, false };
}

/** Puts the pointer at a point of a component's own coordinates, for the widgets' timers. */
inline void pointAt (const juce::Component& component, juce::Point<int> local)
{
    PointerPosition::setForTesting (component.localPointToGlobal (local));
}

/** A widget test: a real processor, and a panel that lends every widget the editor's look. */
struct WidgetFixture : EditorFixture
{
    WidgetFixture()
    {
        panel.setLookAndFeel (&look);
        panel.setBounds (0, 0, 727, 400);
        panel.setVisible (true);
        PointerPosition::setForTesting (juce::Point<int> { -1000, -1000 });
    }

    ~WidgetFixture() override
    {
        PointerPosition::setForTesting (std::nullopt);
        panel.deleteAllChildren();
        panel.setLookAndFeel (nullptr);
    }

    AudioParamFloatSync& floatParameter (const juce::String& id) { return dynamic_cast<AudioParamFloatSync&> (parameter (id)); }
    AudioParamChoiceSync& choiceParameter (const juce::String& id) { return dynamic_cast<AudioParamChoiceSync&> (parameter (id)); }

    /** Adds a widget to the panel at the given bounds, owned by the panel. */
    template <typename Widget>
    Widget& place (Widget* widget, juce::Rectangle<int> bounds = {})
    {
        panel.addAndMakeVisible (widget);
        if (! bounds.isEmpty())
            widget->setBounds (bounds);
        return *widget;
    }

    /** Puts the panel in a window of its own: a text editor takes the keyboard focus, which only
        a component on the screen can have. */
    void showOnScreen() { panel.addToDesktop (0); }

    /** Runs a widget's 33 ms timer step, as the message loop would. */
    template <typename Widget>
    void tick (Widget& widget, int times = 1)
    {
        for (int i = 0; i < times; ++i)
            widget.timerCallback();
    }

    VelvraLookAndFeel look;
    juce::Component panel;
};

inline void PrintTo (const HostEvent& e, std::ostream* out)
{
    const char* names[] = { "value", "gesture begin", "gesture end" };
    *out << names[e.kind] << " #" << e.parameterIndex;
    if (e.kind == HostEvent::value)
        *out << " = " << e.newValue;
}

inline HostEvent valueEvent (const juce::AudioProcessorParameter& p, float v) { return { HostEvent::value, p.getParameterIndex(), v }; }
inline HostEvent beginEvent (const juce::AudioProcessorParameter& p) { return { HostEvent::gestureBegin, p.getParameterIndex() }; }
inline HostEvent endEvent (const juce::AudioProcessorParameter& p) { return { HostEvent::gestureEnd, p.getParameterIndex() }; }

inline std::vector<HostEvent::Kind> kinds (const std::vector<HostEvent>& events)
{
    std::vector<HostEvent::Kind> result;
    for (const auto& e : events)
        result.push_back (e.kind);
    return result;
}

/** How far two colours lie apart, as the largest difference of one channel. */
inline int colourDistance (juce::Colour a, juce::Colour b)
{
    return juce::jmax (std::abs (a.getAlpha() - b.getAlpha()), std::abs (a.getRed() - b.getRed()),
                       std::abs (a.getGreen() - b.getGreen()), std::abs (a.getBlue() - b.getBlue()));
}

inline bool isTransparent (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() == 0;
}

} // namespace velvra::test
