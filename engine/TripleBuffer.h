// A wait-free single-writer, single-reader triple buffer: the writer fills its back slot and
// publishes it, the reader pulls the newest published slot and keeps it until its next pull.
#pragma once

#include <array>
#include <atomic>

namespace velvra
{

template <typename Slot>
class TripleBuffer
{
public:
    // Not thread-safe: only while no writer or reader runs (construction, sizing).
    template <typename Function>
    void forEachSlot (Function&& function)
    {
        for (auto& slot : slots)
            function (slot);
    }

    // [writer] The slot being filled; it belongs to the writer until publish().
    Slot& back() noexcept { return slots[(size_t) backIndex]; }

    // [writer] Hands the back slot to the reader and takes a free slot to fill next.
    void publish() noexcept
    {
        backIndex = middle.exchange (backIndex | freshBit, std::memory_order_acq_rel) & indexMask;
    }

    // [reader] Takes the newest published slot, when there is one; returns whether it changed.
    bool pull() noexcept
    {
        if ((middle.load (std::memory_order_acquire) & freshBit) == 0)
            return false;
        frontIndex = middle.exchange (frontIndex, std::memory_order_acq_rel) & indexMask;
        return true;
    }

    // [reader] The slot taken by the last pull().
    const Slot& front() const noexcept { return slots[(size_t) frontIndex]; }

private:
    static constexpr int indexMask = 3;
    static constexpr int freshBit = 4;

    std::array<Slot, 3> slots {};
    int backIndex = 0;
    int frontIndex = 1;
    std::atomic<int> middle { 2 };
};

} // namespace velvra
