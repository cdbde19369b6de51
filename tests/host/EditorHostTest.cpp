// The editor of the built VST3 bundle and VST 2.4 library, opened the way a host opens it: in a
// real top-level window on the X server, for a few hundred milliseconds of message loop and at
// least as many blocks as another thread processes meanwhile, then closed, reopened and the
// instance destroyed; with OpenGL allowed and with it forced off by the installer's marker file.
#include "HostedPlugin.h"
#include "../WaitFor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <thread>

namespace velvra::test
{
namespace
{

// The marker lies in the shared settings folder, which the isolated run keeps private.
juce::File openGlMarker()
{
    return juce::File::getSpecialLocation (juce::File::commonApplicationDataDirectory)
        .getChildFile ("tarnwick/velvra/disableOpenGL.xml");
}

/** Plays a sine through the instance on a thread of its own, as a host's audio thread does. */
class AudioThread
{
public:
    explicit AudioThread (juce::AudioPluginInstance& instanceToPlay) : instance (instanceToPlay)
    {
        thread = std::thread ([this] { run(); });
    }

    ~AudioThread()
    {
        stop = true;
        thread.join();
    }

    int getBlocksPlayed() const noexcept { return blocksPlayed; }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        double phase = 0.0;
        while (! stop)
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i, phase += 0.5)
                for (int channel = 0; channel < 2; ++channel)
                    buffer.setSample (channel, i, 0.5f * (float) std::sin (phase));
            instance.processBlock (buffer, midi);
            ++blocksPlayed;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    juce::AudioPluginInstance& instance;
    std::atomic<bool> stop { false };
    std::atomic<int> blocksPlayed { 0 };
    std::thread thread;
};

class HostedEditor : public ::testing::TestWithParam<std::tuple<Format, bool>>
{
protected:
    void SetUp() override
    {
        if (std::getenv ("DISPLAY") == nullptr)
            GTEST_SKIP() << "no X server: run through scripts/with-xvfb";

        const bool openGl = std::get<1> (GetParam());
        ASSERT_TRUE (openGlMarker().getParentDirectory().createDirectory());
        ASSERT_TRUE (openGl ? openGlMarker().deleteFile() : openGlMarker().create());
    }

    void TearDown() override { openGlMarker().deleteFile(); }
};

TEST_P (HostedEditor, OpensInAWindowBesideAudioClosesAndReopens)
{
    auto instance = loadPlugin (std::get<0> (GetParam()));
    ASSERT_NE (instance, nullptr);
    ASSERT_TRUE (instance->hasEditor());
    instance->setPlayConfigDetails (2, 2, 48000.0, 512);
    instance->prepareToPlay (48000.0, 512);

    {
        AudioThread audio (*instance);
        for (int opening = 0; opening < 2; ++opening)
        {
            SCOPED_TRACE (opening == 0 ? "first opening" : "reopened");
            std::unique_ptr<juce::AudioProcessorEditor> window (instance->createEditorIfNeeded());
            ASSERT_NE (window, nullptr);
            EXPECT_EQ (window->getWidth(), 727);
            EXPECT_EQ (window->getHeight(), 400);

            window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
            window->setVisible (true);
            const int blocksBefore = audio.getBlocksPlayed();
            int slices = 0;
            const auto runSlice = [&]
            {
                juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
                ++slices;
            };
            EXPECT_TRUE (waitFor ([&] { return slices >= 8 && audio.getBlocksPlayed() >= blocksBefore + 20; }, runSlice))
                << "the window's message loop ran beside audio";
            EXPECT_TRUE (window->isShowing());
            EXPECT_EQ (window->getBounds().getWidth(), 727);
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    }

    instance->releaseResources();
    instance.reset();
}

std::string nameOf (const ::testing::TestParamInfo<std::tuple<Format, bool>>& info)
{
    return std::get<1> (info.param) ? "OpenGl" : "Software";
}

INSTANTIATE_TEST_SUITE_P (Vst3Editor, HostedEditor, ::testing::Combine (::testing::Values (Format::vst3), ::testing::Bool()), nameOf);
INSTANTIATE_TEST_SUITE_P (Vst2Editor, HostedEditor, ::testing::Combine (::testing::Values (Format::vst2), ::testing::Bool()), nameOf);

} // namespace
} // namespace velvra::test
