// Shared pieces of the editor tests: a real processor whose settings and presets live in
// temporary folders, a listener that records what a host would hear from it, and snapshots of
// drawn components written as PNG files into the build tree.
#pragma once

#include "../processor/StateTestSupport.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <mutex>
#include <stdexcept>
#include <vector>

namespace velvra::test
{

/** One notification a host receives from the processor. */
struct HostEvent
{
    enum Kind { value, gestureBegin, gestureEnd };

    Kind kind;
    int parameterIndex;
    float newValue = 0.0f;

    bool operator== (const HostEvent&) const = default;
};

/** Records value changes and gestures in the order the host would see them, from any thread. */
class RecordingHost : public juce::AudioProcessorListener
{
public:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        add ({ HostEvent::value, index, value });
    }

    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override
    {
        add ({ HostEvent::gestureBegin, index });
    }

    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override
    {
        add ({ HostEvent::gestureEnd, index });
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<HostEvent> take()
    {
        const std::scoped_lock lock (mutex);
        return std::exchange (events, {});
    }

private:
    void add (HostEvent event)
    {
        const std::scoped_lock lock (mutex);
        events.push_back (event);
    }

    std::mutex mutex;
    std::vector<HostEvent> events;
};

/** A mouse event on a component at a position in its own coordinates: the tests call the
    handlers with it directly rather than moving the X pointer. */
inline juce::MouseEvent mouseAt (juce::Component& component, juce::Point<float> position,
                                 juce::ModifierKeys modifiers = juce::ModifierKeys::leftButtonModifier, int clicks = 1)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position, modifiers,
             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY, &component, &component, now, position, now, clicks, false };
}

/** A processor's parameter by its id (the host-facing ids such as "depth" or "band1freq"). */
inline juce::AudioProcessorParameterWithID& parameterWithId (juce::AudioProcessor& processor, const juce::String& id)
{
    for (auto* p : processor.getParameters())
        if (auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (p); withId != nullptr && withId->paramID == id)
            return *withId;

    throw std::invalid_argument ("no parameter " + id.toStdString());
}

/** A real processor in temporary folders, with a recording host attached. */
struct EditorFixture : ::testing::Test
{
    EditorFixture() { processor.addListener (&host); }
    ~EditorFixture() override { processor.removeListener (&host); }

    /** The parameter with this id (the host-facing ids such as "depth" or "band1freq"). */
    juce::AudioProcessorParameterWithID& parameter (const juce::String& id) { return parameterWithId (processor, id); }

    TemporaryRoots roots;
    VelvraAudioProcessor processor;
    RecordingHost host;
};

/** Draws a component (and its children) into an image and writes it as snapshots/<name>.png. */
inline juce::Image snapshot (juce::Component& component, const juce::String& name)
{
    auto image = component.createComponentSnapshot (component.getLocalBounds(), true, 1.0f);
    auto file = juce::File (VELVRA_SNAPSHOT_DIR).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();

    if (juce::FileOutputStream out (file); out.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, out);

    return image;
}

} // namespace velvra::test
