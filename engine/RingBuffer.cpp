// RingBuffer sizing and clearing.
#include "RingBuffer.h"

#include <algorithm>

namespace velvra
{

void RingBuffer::setSize (int newLength, int newChannels)
{
    // Widened before multiplying, so the product is not formed in int.
    const std::size_t values = (std::size_t) newLength * (std::size_t) newChannels;
    if (data.size() != values)
        data.resize (values);
    if (readPositions.size() != (std::size_t) newChannels)
    {
        readPositions.resize ((std::size_t) newChannels);
        writePositions.resize ((std::size_t) newChannels);
    }
    channels = newChannels;
    length = newLength;
    // Needed even when nothing was resized: going from 2 × 100 to 4 × 50 keeps 200 values but
    // moves channel 1 from offset 100 to 50, and an old position of 80 would lie past the new
    // length.
    clear();
}

void RingBuffer::reserve (int maxLength, int maxChannels)
{
    data.reserve ((std::size_t) maxLength * (std::size_t) maxChannels);
    readPositions.reserve ((std::size_t) maxChannels);
    writePositions.reserve ((std::size_t) maxChannels);
}

void RingBuffer::clear()
{
    std::fill (data.begin(), data.end(), 0.0);
    // Equal positions make getNumAvailable return 0 for every channel.
    std::fill (readPositions.begin(), readPositions.end(), 0);
    std::fill (writePositions.begin(), writePositions.end(), 0);
}

} // namespace velvra
