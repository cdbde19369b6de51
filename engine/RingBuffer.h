// A multichannel circular buffer of doubles with a read and a write position per channel:
// the engine's input, output and dry delay lines. Only sizing allocates.
#pragma once

#include <cstddef>
#include <vector>

namespace velvra
{

class RingBuffer
{
public:
    void setSize (int length, int channels);
    // Makes later setSize calls up to this length and channel count allocation-free.
    void reserve (int maxLength, int maxChannels);
    void clear();

    void write (double x, int channel) noexcept
    {
        data[offset (channel) + (std::size_t) writePositions[(std::size_t) channel]] = x;
        advance (writePositions[(std::size_t) channel], 1);
    }

    void addTo (double x, int channel) noexcept
    {
        data[offset (channel) + (std::size_t) writePositions[(std::size_t) channel]] += x;
        advance (writePositions[(std::size_t) channel], 1);
    }

    double read (int channel) noexcept
    {
        const double x = data[offset (channel) + (std::size_t) readPositions[(std::size_t) channel]];
        advance (readPositions[(std::size_t) channel], 1);
        return x;
    }

    void moveReadPosition (int delta, int channel) noexcept { advance (readPositions[(std::size_t) channel], delta); }
    void moveWritePosition (int delta, int channel) noexcept { advance (writePositions[(std::size_t) channel], delta); }

    int getNumAvailable (int channel) const noexcept
    {
        const int w = writePositions[(std::size_t) channel], r = readPositions[(std::size_t) channel];
        return w < r ? w - r + length : w - r;
    }

    // A run of samples from the channel's read (write) position to the end of its storage, and
    // the run's address: what a block may read (write) in one go before the position wraps. The
    // caller then moves the position by the number of samples it used.
    int getReadRun (int channel) const noexcept { return length - readPositions[(std::size_t) channel]; }
    int getWriteRun (int channel) const noexcept { return length - writePositions[(std::size_t) channel]; }
    const double* getReadPointer (int channel) const noexcept
    {
        return data.data() + offset (channel) + (std::size_t) readPositions[(std::size_t) channel];
    }
    double* getWritePointer (int channel) noexcept
    {
        return data.data() + offset (channel) + (std::size_t) writePositions[(std::size_t) channel];
    }

    int getLength() const noexcept { return length; }
    int getNumChannels() const noexcept { return channels; }
    int getReadPosition (int channel) const noexcept { return readPositions[(std::size_t) channel]; }
    int getWritePosition (int channel) const noexcept { return writePositions[(std::size_t) channel]; }

private:
    std::size_t offset (int channel) const noexcept { return (std::size_t) channel * (std::size_t) length; }

    // One wrap each way covers every step from -length to +length.
    void advance (int& position, int step) const noexcept
    {
        position += step;
        if (position >= length)
            position -= length;
        if (position < 0)
            position += length;
    }

    std::vector<double> data;
    std::vector<int> readPositions;
    std::vector<int> writePositions;
    int channels = 0;
    int length = 0;
};

} // namespace velvra
