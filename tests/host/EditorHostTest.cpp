// The editor of the built VST3 bundle and VST 2.4 library, opened the way a host opens it: in a
// real top-level window on the X server, for a few hundred milliseconds of message loop and at
// least as many blocks as another thread processes meanwhile, then closed, reopened and the
// instance destroyed; with OpenGL allowed and with it forced off by the installer's marker file.
#include "HostedPlugin.h"
#include "RenderingCases.h"
#include "../WaitFor.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace velvra::test
{
namespace
{

class HostedEditor : public ::testing::TestWithParam<RenderingCase>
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

INSTANTIATE_TEST_SUITE_P (Vst3Editor, HostedEditor, ::testing::Combine (::testing::Values (Format::vst3), ::testing::Bool()), renderingCaseName);
INSTANTIATE_TEST_SUITE_P (Vst2Editor, HostedEditor, ::testing::Combine (::testing::Values (Format::vst2), ::testing::Bool()), renderingCaseName);

} // namespace
} // namespace velvra::test
