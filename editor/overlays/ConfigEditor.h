// The settings page: one row per option of the configuration store. The only row is the
// switch that keeps the editor from using OpenGL, which the installer's marker file can force on.
#pragma once

#include "ConfigOption.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace velvra
{

/** One row of the settings page, editing the option it owns. */
class ConfigOptionComponent : public juce::Component
{
public:
    explicit ConfigOptionComponent (std::unique_ptr<ConfigOption> option) : boundOption (std::move (option)) {}

    /** The row's size at the given width; its height is what the row needs. */
    virtual juce::Rectangle<int> getPreferredBounds (int width) = 0;

protected:
    std::unique_ptr<ConfigOption> boundOption;
};

/** The no-OpenGL switch. The option is written only when a click changes the tick; while the
    marker file forces software rendering the toggle stays ticked and nothing is written. */
class NoOpenGlOptionComponent : public ConfigOptionComponent,
                                private juce::Button::Listener
{
public:
    static const juce::String optionText;
    static const juce::String forcedNotice;

    // [message thread]
    explicit NoOpenGlOptionComponent (ConfigStore& store);
    ~NoOpenGlOptionComponent() override;

    void resized() override;
    juce::Rectangle<int> getPreferredBounds (int width) override;

    bool isForced() const noexcept { return forced; }
    juce::ToggleButton& getToggle() noexcept { return optionToggle; }

private:
    void buttonClicked (juce::Button*) override;

    juce::ToggleButton optionToggle;
    ForceNoOpenGlOption forceOption;
    // The marker file is looked at once, when the row is built.
    const bool forced;
};

class ConfigEditor : public juce::Component,
                     private juce::Timer
{
public:
    static constexpr juce::uint32 backgroundColour = 0xff3f3f3f;
    static constexpr int margin = 10;

    // [message thread]
    explicit ConfigEditor (ConfigStore& store);
    ~ConfigEditor() override;

    void paint (juce::Graphics&) override;
    void resized() override;

    const juce::OwnedArray<ConfigOptionComponent>& getRows() const noexcept { return optionRows; }

private:
    void addOption (std::unique_ptr<ConfigOptionComponent> row);
    void timerCallback() override { repaint(); }

    juce::OwnedArray<ConfigOptionComponent> optionRows;
};

} // namespace velvra
