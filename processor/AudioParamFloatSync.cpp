// Continuous host parameters and their text forms.
#include "AudioParamFloatSync.h"

#include <cmath>

namespace velvra
{

namespace
{

struct LeadingNumber
{
    double value;
    bool hasPoint;
    const char* rest;
};

// The decimal number at the start of the text (after blanks): optional sign, digits, optional
// point and digits. Read with JUCE's parser, which ignores the C locale's decimal separator.
std::optional<LeadingNumber> readLeadingNumber (const char* text)
{
    const char* p = text;
    while (*p == ' ' || *p == '\t')
        ++p;

    const char* start = p;
    if (*p == '+' || *p == '-')
        ++p;

    int digits = 0;
    bool hasPoint = false;
    for (; *p != 0; ++p)
    {
        if (*p >= '0' && *p <= '9')
            ++digits;
        else if (*p == '.' && ! hasPoint)
            hasPoint = true;
        else
            break;
    }

    if (digits == 0)
        return std::nullopt;

    return LeadingNumber { juce::String (start, (size_t) (p - start)).getDoubleValue(), hasPoint, p };
}

float clampToUnit (float normalised) noexcept
{
    return juce::jlimit (0.0f, 1.0f, normalised);
}

} // namespace

AudioParamFloatSync::AudioParamFloatSync (AudioParamSyncCallback* syncCallback, const juce::String& parameterId,
                                          const juce::String& name, float minimum, float maximum, float defaultReal)
    : juce::AudioProcessorParameterWithID (juce::ParameterID { parameterId, 1 }, name),
      range (minimum, maximum),
      normalisedValue (range.convertTo0to1 (defaultReal)),
      defaultValue (defaultReal),
      callback (syncCallback)
{
}

void AudioParamFloatSync::setSkew (float skew) noexcept
{
    range.skew = skew;
    normalisedValue.store (getDefaultValue(), std::memory_order_relaxed);
}

float AudioParamFloatSync::getRealValue() const noexcept
{
    return range.convertFrom0to1 (getValue());
}

float AudioParamFloatSync::getValue() const
{
    return normalisedValue.load (std::memory_order_relaxed);
}

void AudioParamFloatSync::setValue (float newValue)
{
    if (! std::isfinite (newValue))
        return;

    normalisedValue.store (clampToUnit (newValue), std::memory_order_relaxed);
    callback->parameterChanged (this, true);
}

float AudioParamFloatSync::getDefaultValue() const
{
    return range.convertTo0to1 (defaultValue);
}

int AudioParamFloatSync::getNumSteps() const
{
    return 0x7fffffff;
}

float AudioParamFloatSync::realValueForText (float normalised) const noexcept
{
    return std::isfinite (normalised) ? range.convertFrom0to1 (clampToUnit (normalised)) : getRealValue();
}

juce::String AudioParamFloatSync::getText (float normalised, int) const
{
    return juce::String ((double) realValueForText (normalised), 1);
}

std::optional<double> AudioParamFloatSync::parseRealValue (const juce::String& text) const
{
    if (const auto number = readLeadingNumber (text.toRawUTF8()))
        return number->value;
    return std::nullopt;
}

float AudioParamFloatSync::getValueForText (const juce::String& text) const
{
    const auto real = parseRealValue (text);
    if (! real || std::isnan (*real))
        return getValue();

    const auto limited = juce::jlimit ((double) range.start, (double) range.end, *real);
    return clampToUnit (range.convertTo0to1 ((float) limited));
}

juce::String PercentParam::getText (float normalised, int) const
{
    return juce::String (juce::roundToInt (realValueForText (normalised)));
}

juce::String FreqParam::getText (float normalised, int) const
{
    // The normalised round trip leaves the real value a few millionths off the value that was
    // set (2000 comes back as 1999.9998); snapping to hundredths of a hertz removes that before
    // the digits are chosen, far below what the text shows.
    const auto hertz = std::round ((double) realValueForText (normalised) * 100.0) / 100.0;

    if (hertz > 1000.0)
    {
        const auto tenthsOfKilohertz = (long long) std::llround (hertz / 100.0);
        return juce::String (tenthsOfKilohertz / 10) + "k" + juce::String (tenthsOfKilohertz % 10);
    }

    return juce::String ((long long) std::trunc (hertz));
}

std::optional<double> FreqParam::parseRealValue (const juce::String& text) const
{
    const auto number = readLeadingNumber (text.toRawUTF8());
    if (! number)
        return std::nullopt;

    const char* rest = number->rest;
    while (*rest == ' ')
        ++rest;

    if (*rest != 'k' && *rest != 'K')
        return number->value;

    // "NkD": the digits after the k are the decimals of the kilohertz value.
    auto kilohertz = number->value;
    if (! number->hasPoint)
    {
        double scale = 0.1;
        for (const char* d = rest + 1; *d >= '0' && *d <= '9'; ++d, scale /= 10.0)
            kilohertz += std::copysign ((*d - '0') * scale, kilohertz);
    }
    return kilohertz * 1000.0;
}

} // namespace velvra
