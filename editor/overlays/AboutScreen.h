// The about page of the menu frame: product, version, the running plug-in format and the build
// time, as read-only text.
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace velvra
{

class MenuFrame;

class AboutScreen : public juce::Component
{
public:
    static constexpr juce::uint32 backgroundColour = 0xff3f3f3f;

    // [message thread]
    explicit AboutScreen (MenuFrame& frame);

    void paint (juce::Graphics&) override;
    void resized() override;

    /** "VST3", "VST2" or "AAX"; empty for any other format or without a processor. */
    static juce::String getWrapperTypeName (const juce::AudioProcessor* processor);

    const juce::TextEditor& getTextBox() const noexcept { return textBox; }

private:
    void updateAboutText();

    MenuFrame& frame;
    juce::TextEditor textBox;
};

} // namespace velvra
