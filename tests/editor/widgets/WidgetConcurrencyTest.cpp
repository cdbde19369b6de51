// The widgets read and write their parameters on the message thread while a host automates the
// same parameters from another thread and a third runs the audio loop. Under ThreadSanitizer this
// proves the hand-offs race-free; everywhere it proves that every gesture opened is closed.
#include "WidgetTestSupport.h"

#include "widgets/NumberSlider.h"
#include "widgets/VelvraKnob.h"
#include "widgets/VelvraSelector.h"
#include "widgets/VelvraToggle.h"

#include <atomic>
#include <random>
#include <thread>

using namespace velvra;
using namespace velvra::test;

namespace
{

// Three threads share the fixture's processor: automate writes parameters, playAudio processes
// blocks, and the test body acts as the message thread by calling mouse handlers, timer callbacks
// and paints directly. Atomics carry the coordination: each worker sets its done flag when its
// loop ends, the test keeps making rounds until it has seen both, and both loops also check stop.
// The workers use the fixture's members, so they must be joined before it is destroyed. The host's
// record is read after the joins.
struct WidgetConcurrency : WidgetFixture
{
    // Writes random values to the parameters, a bounded number of times, as host automation does.
    void automate (std::vector<juce::AudioProcessorParameter*> targets, int writes)
    {
        // The fixed seed repeats the same values on each run, while the interleaving with the
        // other threads still varies.
        std::mt19937 random (7);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);

        for (int i = 0; i < writes && ! stop.load(); ++i)
        {
            // Targets are written in turn, so 20000 writes over five parameters give each 4000.
            // The list must not be empty, or the remainder divides by zero.
            targets[(size_t) i % targets.size()]->setValueNotifyingHost (unit (random));
            if (i % 64 == 0)
                std::this_thread::yield();
        }

        // Set however the loop ended, because the test loop waits for it.
        automationDone = true;
    }

    // Runs stereo blocks of noise through the processor, as the host's audio thread does.
    void playAudio (int blocks)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        juce::Random random (3);

        for (int block = 0; block < blocks && ! stop.load(); ++block)
        {
            // processBlock works in place, so the buffer is refilled with noise in [-0.5, 0.5)
            // before each call.
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (channel, i, random.nextFloat() - 0.5f);
            processor.processBlock (buffer, midi);
        }

        audioDone = true;
    }

    static constexpr int blockSize = 256;
    std::atomic<bool> stop { false }, automationDone { false }, audioDone { false };
};

TEST_F (WidgetConcurrency, WidgetsRunBesideAutomationAndTheAudioLoop)
{
    // Done before the threads start, with the same block size that playAudio later uses, so
    // preparing never overlaps processing.
    processor.prepareToPlay (48000.0, blockSize);

    auto& depth = floatParameter ("depth");
    auto& frequency = floatParameter ("band1freq");
    auto& trim = floatParameter ("trim");
    auto& delta = choiceParameter ("delta");
    auto& band = choiceParameter ("band1");
    auto& oversample = choiceParameter ("oversample");

    auto& depthKnob = place (new VelvraKnob (&depth));
    depthKnob.setCentre (75, 150);
    depthKnob.setDiameter (95);
    depthKnob.setRingWidth (9);
    depthKnob.updateLayout();
    auto& bandKnob = place (new VelvraKnob (&frequency));
    bandKnob.setCentre (186, 72);
    bandKnob.setDiameter (24);
    bandKnob.setRingWidth (6);
    bandKnob.updateLayout();
    auto& slider = place (new NumberSlider (trim), { 161, 326, 50, 16 });
    auto& toggle = place (new VelvraToggle (&delta), { 154, 350, 65, 20 });
    auto& selector = place (new VelvraSelector (oversample), { 82, 338, 50, 16 });
    selector.setChoices (oversample.getChoices());

    // Oversample is not among the targets; here only the selector is given it.
    std::thread automation (&WidgetConcurrency::automate, this,
                            std::vector<juce::AudioProcessorParameter*> { &depth, &frequency, &trim, &delta, &band }, 20000);
    std::thread audio (&WidgetConcurrency::playAudio, this, 300);

    pointAt (toggle, toggle.getDiscCentre());
    int rounds = 0;

    // Fifty rounds are the minimum; on a slow machine the loop goes on until both workers have
    // finished.
    for (; rounds < 50 || ! (automationDone && audioDone); ++rounds)
    {
        depthKnob.mouseDown (mouseAt (depthKnob, { 50, 100 }));
        for (int y = 99; y > 90; --y)
            depthKnob.mouseDrag (mouseAt (depthKnob, { 50, (float) y }));
        depthKnob.mouseUp (mouseAt (depthKnob, { 50, 90 }));

        // A rebind mid-drag, as a band change in the graph would make.
        bandKnob.mouseDown (mouseAt (bandKnob, { 30, 40 }));
        bandKnob.mouseDrag (mouseAt (bandKnob, { 30, 30 }));
        // This knob gets no mouseUp, so a gesture its drag opened has to be ended by the rebind
        // for the final count to balance. Round 0 drags band1freq and moves to band1width, round 1
        // goes back.
        bandKnob.bindParameter (rounds % 2 == 0 ? &floatParameter ("band1width") : &frequency);

        slider.mouseDown (mouseAt (slider, { 25, 8 }));
        slider.mouseDrag (mouseAt (slider, { 25, (float) (rounds % 20) }));
        slider.mouseUp (mouseAt (slider, { 25, 8 }));
        slider.mouseWheelMove (mouseAt (slider, { 25, 8 }), wheel (rounds % 2 == 0 ? 0.5f : -0.5f));

        toggle.timerCallback();
        toggle.mouseDown (mouseAt (toggle, toggle.getDiscCentre().toFloat()));
        // Ids cycle through 1, 2, 3; JUCE popup menus use 0 for a dismissal.
        selector.menuClosed (rounds % 3 + 1);

        tick (depthKnob);
        tick (bandKnob);
        tick (slider);
        tick (selector);

        if (rounds % 10 == 0)
            panel.createComponentSnapshot (panel.getLocalBounds());
    }

    stop = true;
    automation.join();
    audio.join();

    // A running total over all parameters together: begin, begin, end gives 1, 2, 1.
    int open = 0;
    for (const auto& e : host.take())
    {
        open += e.kind == HostEvent::gestureBegin ? 1 : e.kind == HostEvent::gestureEnd ? -1 : 0;
        ASSERT_GE (open, 0) << "a gesture ended that was never begun";
    }
    EXPECT_EQ (open, 0) << "every gesture opened over " << rounds << " rounds is closed";
}

} // namespace
