// The cost of an open, idle editor: defaults, the engine running on an audio thread of its own at
// the pace of 48 kHz, OpenGL off, JUCE's software renderer painting into a window on the X
// server. Prints the time from createEditor to the first painted frame of the whole editor, and
// the message thread's CPU time over one second of ticks and paints, as a share of one core.
// Run: scripts/with-xvfb build/bench/bench/velvra_editor_bench
#include "../tests/WindowManagerAtoms.h"

#include "ConfigOption.h"
#include "SpecialFolders.h"
#include "VelvraAudioProcessor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace
{

using namespace velvra;
using Clock = std::chrono::steady_clock;

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime (CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1.0e-9;
}

void runMessageLoopFor (std::chrono::milliseconds duration)
{
    const auto end = Clock::now() + duration;
    while (Clock::now() < end)
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {
        }
        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }
}

/** Plays a sine through the processor in real time, block by block. */
class AudioThread
{
public:
    explicit AudioThread (VelvraAudioProcessor& p) : processor (p), thread ([this] { run(); }) {}
    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        double phase = 0.0;
        auto next = Clock::now();
        while (! stop)
        {
            for (int i = 0; i < blockSize; ++i, phase += juce::MathConstants<double>::twoPi * 4000.0 / sampleRate)
                for (int c = 0; c < 2; ++c)
                    buffer.setSample (c, i, 0.5f * (float) std::sin (phase));
            processor.processBlock (buffer, midi);
            next += std::chrono::microseconds ((long long) (1.0e6 * blockSize / sampleRate));
            std::this_thread::sleep_until (next);
        }
    }

    static constexpr int blockSize = 512;
    static constexpr double sampleRate = 48000.0;
    VelvraAudioProcessor& processor;
    std::atomic<bool> stop { false };
    std::thread thread;
};

} // namespace

int main()
{
    if (std::getenv ("DISPLAY") == nullptr)
    {
        std::fprintf (stderr, "needs an X server: run through scripts/with-xvfb\n");
        return 1;
    }
    velvra::test::createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI gui;

    // Options and presets of a scratch folder, with the manual already opened and OpenGL off.
    const auto scratch = juce::File::createTempFile ("velvra-editor-bench");
    const FolderRoots roots { scratch.getChildFile ("opt"), scratch.getChildFile ("Documents"), scratch.getChildFile ("tmp") };
    for (const auto& folder : { roots.commonApplicationData, roots.userDocuments, roots.temporary })
        folder.createDirectory();
    SpecialFolders::setRootsOverride (roots);

    {
        VelvraAudioProcessor processor;
        HelpOpenedOption (processor.getConfigStore()).setValue (true);
        NoOpenGlOption (processor.getConfigStore()).setValue (true);
        processor.setPlayConfigDetails (2, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        AudioThread audio (processor);
        runMessageLoopFor (std::chrono::milliseconds (500));

        const auto created = Clock::now();
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
        const std::chrono::duration<double, std::milli> construction = Clock::now() - created;
        juce::Image frame (juce::Image::ARGB, editor->getWidth(), editor->getHeight(), true, juce::SoftwareImageType());
        {
            juce::Graphics g (frame);
            editor->paintEntireComponent (g, true);
        }
        const std::chrono::duration<double, std::milli> firstFrame = Clock::now() - created;

        editor->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        editor->setVisible (true);
        runMessageLoopFor (std::chrono::milliseconds (1000)); // the easings settle

        const auto cpuBefore = threadCpuSeconds();
        const auto wallBefore = Clock::now();
        runMessageLoopFor (std::chrono::milliseconds (1000));
        const double cpu = threadCpuSeconds() - cpuBefore;
        const std::chrono::duration<double> wall = Clock::now() - wallBefore;

        std::printf ("createEditor to first painted frame: %.1f ms (goal <= 150 ms), of which createEditor %.1f ms\n",
                     firstFrame.count(), construction.count());
        std::printf ("idle editor, message thread: %.2f %% of one core (goal <= 8 %%)\n", 100.0 * cpu / wall.count());
        editor.reset();
        processor.releaseResources();
    }

    SpecialFolders::setRootsOverride (std::nullopt);
    scratch.deleteRecursively();
    return 0;
}
