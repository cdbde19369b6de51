// Typing a value into the knob's value label or a number slider: only a number is accepted, it
// lands clamped inside the parameter's range, and anything else leaves the parameter as it was
// and shows its text again. The same table runs against both widgets.
#include "WidgetTestSupport.h"

#include "widgets/NumberSlider.h"
#include "widgets/VelvraKnob.h"

#include <optional>

using namespace velvra;
using namespace velvra::test;

namespace
{

struct TypedCase
{
    const char* parameterId;
    juce::String text;
    std::optional<float> expectedRealValue; // nothing: the text is refused
};

const juce::String tooLongForADouble = juce::String::repeatedString ("9", 400);

const TypedCase typedCases[] = {
    { "depth", "12", 12.0f },
    { "depth", "-12.5", -12.5f },
    { "depth", ".5", 0.5f },
    { "depth", "-.5", -0.5f },
    { "depth", "12.", 12.0f },
    { "depth", " 7 ", 7.0f },
    { "depth", "99999", 60.0f },
    { "depth", "-99999", -60.0f },
    // An empty or number-less edit is no value: it must not reach the parameter as 0, its minimum.
    { "depth", "", std::nullopt },
    { "depth", "-", std::nullopt },
    { "depth", ".", std::nullopt },
    { "depth", "-.", std::nullopt },
    { "depth", "12 dB", std::nullopt },
    { "depth", "abc", std::nullopt },
    { "depth", "1e3", std::nullopt },
    { "depth", "1.2.3", std::nullopt },
    { "depth", "1-2", std::nullopt },
    { "depth", "--1", std::nullopt },
    { "depth", "+1", std::nullopt },
    { "depth", "2k5", std::nullopt },
    { "depth", tooLongForADouble, std::nullopt },
    { "trim", "-3", -3.0f },
    { "wet", "50", 50.0f },
    { "wet", "50 %", std::nullopt },
    { "band1freq", "440", 440.0f },
    { "band1freq", "2k5", 2500.0f },
    { "band1freq", "2K5", 2500.0f },
    { "band1freq", "2.5k", 2500.0f },
    { "band1freq", "2k", 2000.0f },
    { "band1freq", "5", 20.0f },
    { "band1freq", "30000", 20000.0f },
    { "band1freq", "2.5k5", std::nullopt },
    { "band1freq", "2k5 Hz", std::nullopt },
    { "band1freq", "2kk", std::nullopt },
    { "band1freq", "k", std::nullopt },
};

void PrintTo (const TypedCase& c, std::ostream* out)
{
    *out << c.parameterId << " \"" << c.text.substring (0, 12) << (c.text.length() > 12 ? "...\"" : "\"");
}

enum class Widget { knob, slider };

void PrintTo (Widget w, std::ostream* out)
{
    *out << (w == Widget::knob ? "knob" : "slider");
}

struct TypedEntry : WidgetFixture, ::testing::WithParamInterface<std::tuple<Widget, TypedCase>>
{
    // Types the text into the widget's editor and closes it with the text kept, as return does.
    void type (juce::Label& field, const juce::String& text)
    {
        showOnScreen();
        field.showEditor();
        ASSERT_NE (field.getCurrentTextEditor(), nullptr);
        field.getCurrentTextEditor()->setText (text, false);
        field.hideEditor (false);
    }
};

TEST_P (TypedEntry, OnlyANumberReachesTheParameterInsideItsRange)
{
    const auto [widget, typed] = GetParam();
    auto& target = floatParameter (typed.parameterId);
    target.setValueNotifyingHost (target.getDefaultValue());
    const auto before = target.getValue();
    host.take();

    juce::Label* field = nullptr;
    if (widget == Widget::knob)
        field = &place (new VelvraKnob (&target), { 0, 0, 80, 100 }).getValueLabel();
    else
        field = &place (new NumberSlider (target), { 0, 0, 50, 16 });

    type (*field, typed.text);
    const auto events = host.take();

    if (typed.expectedRealValue)
    {
        ASSERT_EQ (events.size(), 1u) << "one write, outside any gesture";
        EXPECT_EQ (events[0].kind, HostEvent::value);
        EXPECT_NEAR (target.getRealValue(), *typed.expectedRealValue, 1.0e-3f * juce::jmax (1.0f, std::abs (*typed.expectedRealValue)));
    }
    else
    {
        EXPECT_TRUE (events.empty());
        EXPECT_EQ (target.getValue(), before);
    }

    // Accepted or refused, the field shows the parameter's own text again.
    EXPECT_EQ (field->getText().trim(), (target.getText (target.getValue(), 10) + " " + target.getLabel()).trim());
    EXPECT_FALSE (field->isBeingEdited());
}

INSTANTIATE_TEST_SUITE_P (Widgets, TypedEntry,
                          ::testing::Combine (::testing::Values (Widget::knob, Widget::slider), ::testing::ValuesIn (typedCases)),
                          [] (const auto& info)
                          {
                              return (std::get<0> (info.param) == Widget::knob ? "knob_" : "slider_")
                                     + std::to_string (info.index);
                          });

} // namespace
