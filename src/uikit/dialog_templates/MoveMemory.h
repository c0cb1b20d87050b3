#pragma once

#include <cstddef>
#include <memory>
#include <vector>

// One queued block move inside a buffer; offsets count from its start.
struct CMoveMemoryItem
{
    size_t m_dest = 0;
    size_t m_src = 0;
    size_t m_size = 0;
};

// Block moves inside one buffer, all in one direction, executed in an order
// in which no move overwrites bytes another has yet to read (as long as the
// source ranges do not overlap each other). Used once, on one buffer.
class CMoveMemory
{
public:
    // An empty move (size 0, or destination equal to source) is ignored. A
    // move against the queued direction throws IDS_INTERNAL_ERROR and queues
    // nothing.
    void Push(size_t dest, size_t src, size_t size);
    void Push(const std::shared_ptr<CMoveMemoryItem>& item);

    void Execute(unsigned char* buffer) const;

    // 0 while nothing is queued, 1 towards higher offsets, -1 towards lower.
    int GetDirection() const { return m_direction; }
    size_t GetCount() const { return m_items.size(); }

private:
    std::vector<std::shared_ptr<CMoveMemoryItem>> m_items;
    int m_direction = 0;
};
