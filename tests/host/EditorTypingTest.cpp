// Typing a value into the editor of the built VST3 bundle and VST 2.4 library as a person does:
// the editor in a real top-level host window under a window manager, a double-click on a number
// slider or a knob's value text with real pointer events (held clicks and quick taps), keys
// typed with real key events, and the result read from the parameter through the host. With
// OpenGL allowed and with it forced off by the installer's marker file.
#include "HostedPlugin.h"
#include "RenderingCases.h"
#include "XTestDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>

namespace velvra::test
{
namespace
{

// A hang guard only: every wait below ends on the event it waits for.
constexpr int deadlineMs = 10000;

// Where the controls lie in the 727 by 400 editor.
const juce::Point<int> wetSlider { 186, 298 };
const juce::Point<int> bandFrequencyLabel { 186, 95 };
const juce::Point<int> emptyPanelSpot { 60, 390 };
// A still part of the main panel (the left column's captions), which the browser covers.
const juce::Rectangle<int> stillArea { 4, 338, 128, 36 };

template <typename Condition>
bool runUntil (Condition condition)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) deadlineMs;
    while (! condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }
    return true;
}

/** Every value the plug-in reports to the host for one parameter, from whichever thread. */
class ValueLog : private juce::AudioProcessorParameter::Listener
{
public:
    explicit ValueLog (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~ValueLog() override { parameter.removeListener (this); }

    std::vector<float> values() const
    {
        const std::scoped_lock lock (mutex);
        return logged;
    }

    void clear()
    {
        const std::scoped_lock lock (mutex);
        logged.clear();
    }

private:
    void parameterValueChanged (int, float value) override
    {
        const std::scoped_lock lock (mutex);
        logged.push_back (value);
    }

    void parameterGestureChanged (int, bool) override {}

    juce::AudioProcessorParameter& parameter;
    mutable std::mutex mutex;
    std::vector<float> logged;
};

enum class Target { wet, bandFrequency };
enum class Ending { returnKey, escapeKey, clickElsewhere };

struct TypingCase
{
    const char* name;
    Target target;
    const char* text;
    Ending ending;
    std::optional<float> wetAfter;      // nothing: unchanged
    const char* bandFrequencyTextAfter; // null: unchanged
};

const TypingCase typingCases[] = {
    { "wet 50 return", Target::wet, "50", Ending::returnKey, 0.5f, nullptr },
    { "wet abc return", Target::wet, "abc", Ending::returnKey, std::nullopt, nullptr },
    { "wet 7 escape", Target::wet, "7", Ending::escapeKey, std::nullopt, nullptr },
    { "wet 40 click elsewhere", Target::wet, "40", Ending::clickElsewhere, 0.4f, nullptr },
    { "band frequency 800 return", Target::bandFrequency, "800", Ending::returnKey, std::nullopt, "800" },
};

// Each case runs this often with each kind of click: a fault that shows only now and then shows.
constexpr int rounds = 3;

class EditorTyping : public ::testing::TestWithParam<RenderingCase>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (driver.isReady()) << "no X server with the XTest extension (run through scripts/with-xvfb)";

        const bool openGl = std::get<1> (GetParam());
        ASSERT_TRUE (openGlMarker().getParentDirectory().createDirectory());
        ASSERT_TRUE (openGl ? openGlMarker().deleteFile() : openGlMarker().create());

        instance = loadPlugin (std::get<0> (GetParam()));
        ASSERT_NE (instance, nullptr);
        instance->setPlayConfigDetails (2, 2, 48000.0, 512);
        instance->prepareToPlay (48000.0, 512);
        // The host plays while the user types, as a host with its transport running does.
        audio = std::make_unique<AudioThread> (*instance);
        openWindow();
    }

    void TearDown() override
    {
        window.reset();
        audio.reset();
        if (instance != nullptr)
            instance->releaseResources();
        instance.reset();
        openGlMarker().deleteFile();
    }

    // A fresh editor in a fresh top-level window, drawn and ready for the pointer.
    void openWindow()
    {
        window.reset();
        window.reset (instance->createEditorIfNeeded());
        ASSERT_NE (window, nullptr);
        window->addToDesktop (juce::ComponentPeer::windowHasTitleBar);
        window->setVisible (true);
        // JUCE's VST3 host embeds the plug-in's window through an XEmbed window of its own.
        const int pluginLevel = std::get<0> (GetParam()) == Format::vst3 ? 2 : 1;
        ASSERT_TRUE (runUntil ([&] { return driver.hasViewableWindowBelow (window->getWindowHandle(), pluginLevel); }))
            << "the plug-in's window was never shown";
        // With OpenGL allowed, JUCE's software renderer draws until the context attaches and
        // maps its own window inside the plug-in's: the reference picture is the attached one.
        if (std::get<1> (GetParam()))
            ASSERT_TRUE (runUntil ([&] { return driver.hasViewableWindowBelow (window->getWindowHandle(), pluginLevel + 1); }))
                << "the OpenGL context never attached";
        ASSERT_TRUE (runUntil ([this] { return isDrawn (grabStillArea()); })) << "the editor was never drawn";
        reference = grabStillArea();
    }

    juce::Point<int> onScreen (juce::Point<int> editorPoint) const
    {
        return driver.screenOrigin (window->getWindowHandle()) + editorPoint;
    }

    juce::Image grabStillArea() const
    {
        return driver.grab (stillArea + onScreen ({}));
    }

    // The panel paints its captions dark on a light backdrop: both are there once it is drawn.
    static bool isDrawn (const juce::Image& image)
    {
        float darkest = 1.0f, lightest = 0.0f;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                const auto brightness = image.getPixelAt (x, y).getBrightness();
                darkest = juce::jmin (darkest, brightness);
                lightest = juce::jmax (lightest, brightness);
            }
        return lightest > 0.5f && darkest < 0.5f;
    }

    // Whether the main panel still shows where the browser would cover it. OpenGL and JUCE's
    // software renderer blend the panel's translucent colours a few steps apart: only a
    // change beyond that counts.
    bool panelIsShown() const
    {
        const auto now = grabStillArea();
        int differing = 0;
        for (int y = 0; y < now.getHeight(); ++y)
            for (int x = 0; x < now.getWidth(); ++x)
                if (distance (now.getPixelAt (x, y), reference.getPixelAt (x, y)) > 48)
                    ++differing;
        return differing * 10 < now.getWidth() * now.getHeight();
    }

    static int distance (juce::Colour a, juce::Colour b)
    {
        return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen()) + std::abs (a.getBlue() - b.getBlue());
    }

    void writeScreenshot (const juce::String& name) const
    {
        const auto image = driver.grab ({ onScreen ({}), onScreen ({ 727, 400 }) });
        const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (name + ".png");
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (image, out);
    }

    void typeInto (juce::Point<int> field, XTestDriver::Click click, const char* text, Ending ending)
    {
        driver.doubleClick (onScreen (field), click);
        driver.type (text);
        if (ending == Ending::returnKey)
            driver.pressReturn();
        else if (ending == Ending::escapeKey)
            driver.pressEscape();
        else
            driver.click (onScreen (emptyPanelSpot));
    }

    XTestDriver driver;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    std::unique_ptr<AudioThread> audio;
    std::unique_ptr<juce::AudioProcessorEditor> window;
    juce::Image reference;
};

juce::String describe (const std::vector<float>& values)
{
    juce::StringArray texts;
    for (auto v : values)
        texts.add (juce::String (v, 4));
    return "[" + texts.joinIntoString (", ") + "]";
}

bool near (float a, float b)
{
    return std::abs (a - b) < 1.0e-3f;
}

TEST_P (EditorTyping, TypedValuesLandWholeAndNothingElseMoves)
{
    auto& wet = findParameter (*instance, "wet");
    auto& bandFrequency = findParameter (*instance, "band 1 freq");
    ValueLog wetLog (wet), bandFrequencyLog (bandFrequency);
    const auto bandFrequencyDefault = bandFrequency.getValue();

    // A value typed after each case proves that the keys before it were all taken.
    constexpr float sentinel = 0.25f;

    // Runs one case and says what went wrong, if anything.
    const auto run = [&] (const TypingCase& c, XTestDriver::Click click) -> juce::String
    {
        wet.setValueNotifyingHost (1.0f);
        bandFrequency.setValueNotifyingHost (bandFrequencyDefault);
        wetLog.clear();
        bandFrequencyLog.clear();

        typeInto (c.target == Target::wet ? wetSlider : bandFrequencyLabel, click, c.text, c.ending);
        typeInto (wetSlider, click, "25", Ending::returnKey);

        const bool sentinelArrived = runUntil ([&] {
            const auto values = wetLog.values();
            return ! values.empty() && near (values.back(), sentinel);
        });

        std::vector<float> expectedWet;
        if (c.wetAfter)
            expectedWet.push_back (*c.wetAfter);
        expectedWet.push_back (sentinel);
        const auto wetValues = wetLog.values();
        const auto bandValues = bandFrequencyLog.values();
        const bool wetRight = sentinelArrived && wetValues.size() == expectedWet.size()
                              && std::equal (wetValues.begin(), wetValues.end(), expectedWet.begin(), near);
        const bool bandRight = c.bandFrequencyTextAfter == nullptr
                                   ? bandValues.empty()
                                   : bandValues.size() == 1 && bandFrequency.getCurrentValueAsText() == c.bandFrequencyTextAfter;
        const bool browserClosed = panelIsShown();

        if (wetRight && bandRight && browserClosed)
            return {};

        return "wet " + describe (wetValues) + " (expected " + describe (expectedWet) + "), band frequency "
               + describe (bandValues) + " now \"" + bandFrequency.getCurrentValueAsText() + "\""
               + (browserClosed ? "" : ", the preset browser opened");
    };

    std::map<juce::String, int> passes;
    for (int round = 0; round < rounds; ++round)
        for (const auto click : { XTestDriver::Click::held, XTestDriver::Click::tap })
            for (const auto& c : typingCases)
            {
                const auto name = juce::String (c.name) + (click == XTestDriver::Click::tap ? ", taps" : ", held clicks");
                const auto failure = run (c, click);
                passes[name] += failure.isEmpty() ? 1 : 0;
                if (failure.isEmpty())
                    continue;

                ADD_FAILURE() << name << ", round " << round + 1 << ": " << failure;
                writeScreenshot ("typing-failed");
                // A later case starts from a fresh editor, not from what this one left open.
                openWindow();
                if (HasFatalFailure())
                    return;
            }

    for (const auto& [name, count] : passes)
        std::cout << "  " << name << ": passed " << count << " of " << rounds << std::endl;
}

INSTANTIATE_TEST_SUITE_P (Vst3Typing, EditorTyping, ::testing::Combine (::testing::Values (Format::vst3), ::testing::Bool()), renderingCaseName);
INSTANTIATE_TEST_SUITE_P (Vst2Typing, EditorTyping, ::testing::Combine (::testing::Values (Format::vst2), ::testing::Bool()), renderingCaseName);

} // namespace
} // namespace velvra::test
