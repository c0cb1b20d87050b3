#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// Makes many objects of one kind, a block of them in one heap allocation:
// under Wine's heap an allocation per entry was most of what a listing of
// 100,000 archive entries cost. Every pointer handed out shares the
// ownership of its block, which goes when its last object goes. The count
// expected sizes the blocks, so a short list takes no more than it needs;
// objects made beyond it get blocks of one.
template <class T>
class CSharedBlocks
{
public:
    static constexpr size_t kBlockSize = 1024;

    explicit CSharedBlocks(size_t expected) : m_left(expected) {}

    std::shared_ptr<T> Make()
    {
        if (!m_block || m_used == m_block->size())
            NewBlock();
        return std::shared_ptr<T>(m_block, &(*m_block)[m_used++]);
    }

private:
    void NewBlock()
    {
        const size_t size = std::clamp<size_t>(m_left, 1, kBlockSize);
        m_block = std::make_shared<std::vector<T>>(size);
        m_left -= std::min(m_left, size);
        m_used = 0;
    }

    std::shared_ptr<std::vector<T>> m_block;
    size_t m_used = 0;
    size_t m_left;
};
