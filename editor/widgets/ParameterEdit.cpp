// Writing parameters from the widgets.
#include "ParameterEdit.h"

#include "AudioParamFloatSync.h"

#include <cmath>

namespace velvra
{

namespace
{

constexpr float dragPerPixel = 0.005f;

bool isDigit (juce::juce_wchar c) noexcept
{
    return c >= '0' && c <= '9';
}

// The length of the decimal number at the start of the text (optional minus, digits, at most one
// point, at least one digit), or 0 when it does not start with one.
int decimalNumberLength (const juce::String& text)
{
    int i = 0, digits = 0;
    bool point = false;

    if (text[i] == '-')
        ++i;

    for (;; ++i)
    {
        const auto c = text[i];
        if (isDigit (c))
            ++digits;
        else if (c == '.' && ! point)
            point = true;
        else
            break;
    }

    return digits > 0 ? i : 0;
}

// After a number: nothing, or for kilohertz a "k" followed by decimal digits when the number
// has no point of its own ("2k5"), or by nothing ("2.5k", "2k").
bool isKilohertzSuffix (const juce::String& number, const juce::String& rest)
{
    if (rest.isEmpty())
        return true;

    if (rest[0] != 'k' && rest[0] != 'K')
        return false;

    const auto decimals = rest.substring (1);
    return decimals.isEmpty() || (! number.containsChar ('.') && decimals.containsOnly ("0123456789"));
}

} // namespace

void writeToHost (juce::AudioProcessorParameter& parameter, float normalised)
{
    if (std::isfinite (normalised))
        parameter.setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, normalised));
}

std::optional<float> valueForTypedText (const AudioParamFloatSync& parameter, const juce::String& typed)
{
    const auto text = typed.trim();
    const auto length = decimalNumberLength (text);
    if (length == 0)
        return std::nullopt;

    const auto number = text.substring (0, length);
    const auto rest = text.substring (length);
    const bool isFrequency = dynamic_cast<const FreqParam*> (&parameter) != nullptr;

    if (! (rest.isEmpty() || (isFrequency && isKilohertzSuffix (number, rest))))
        return std::nullopt;

    // A number too long for a double reads as infinite: that is no value a user meant.
    if (! std::isfinite (number.getDoubleValue()))
        return std::nullopt;

    const auto normalised = parameter.getValueForText (text);
    if (! std::isfinite (normalised))
        return std::nullopt;

    return juce::jlimit (0.0f, 1.0f, normalised);
}

bool isVisibleWithParents (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;
    return true;
}

void ChangeGesture::begin (juce::AudioProcessorParameter& parameter)
{
    end();
    parameter.beginChangeGesture();
    open = &parameter;
}

void ChangeGesture::end()
{
    if (auto* parameter = std::exchange (open, nullptr))
        parameter->endChangeGesture();
}

void VerticalDrag::begin (juce::AudioProcessorParameter& parameter, const juce::MouseEvent& event)
{
    if (event.mods.isAltDown())
        writeToHost (parameter, parameter.getDefaultValue());

    lastPointerY = event.position.y;
    gesture.begin (parameter);
}

std::optional<float> VerticalDrag::moveTo (const juce::MouseEvent& event)
{
    auto* parameter = gesture.getParameter();
    const auto dy = event.position.y - lastPointerY;
    if (parameter == nullptr || dy == 0.0f)
        return std::nullopt;

    lastPointerY = event.position.y;
    const auto value = juce::jlimit (0.0f, 1.0f, parameter->getValue() - dy * dragPerPixel);
    writeToHost (*parameter, value);
    return value;
}

void VerticalDrag::endIfHidden (const juce::Component& widget)
{
    if (isOpen() && ! isVisibleWithParents (widget))
        end();
}

std::optional<float> writeWheelMove (juce::AudioProcessorParameter& parameter, const juce::MouseWheelDetails& wheel,
                                     float step)
{
    if (wheel.deltaY == 0.0f)
        return std::nullopt;

    const auto value = juce::jlimit (0.0f, 1.0f, parameter.getValue() + wheel.deltaY * step);
    writeToHost (parameter, value);
    return value;
}

} // namespace velvra
