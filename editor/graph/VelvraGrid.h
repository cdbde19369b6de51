// The graph's faint grid: level lines every 6 dB and frequency lines at the octaves from 250 Hz,
// each with its label. It changes only with the size, so it is cached as an image.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace velvra
{

class VelvraGraph;

class VelvraGrid : public juce::Component
{
public:
    explicit VelvraGrid (VelvraGraph& graph);

    // [message thread, or GL thread with the message lock held]
    void paint (juce::Graphics& g) override;

private:
    struct Line
    {
        int value; // hertz or decibels
        const char* label;
    };

    static constexpr std::array<Line, 7> frequencyLines { { { 250, "250" }, { 500, "500" }, { 1000, "1k" },
                                                            { 2000, "2k" }, { 4000, "4k" }, { 8000, "8k" },
                                                            { 16000, "16k" } } };
    static constexpr std::array<Line, 5> levelLines { { { -12, "-12" }, { -6, "-6" }, { 0, "0" }, { 6, "6" }, { 12, "12" } } };

    VelvraGraph& graph;
    juce::Font gridFont { 12.0f };
};

} // namespace velvra
