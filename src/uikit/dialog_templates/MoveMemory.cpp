#include "uikit/dialog_templates/MoveMemory.h"

#include "foundation/ErrorGuard.h"

#include <algorithm>
#include <cstring>

void CMoveMemory::Push(size_t dest, size_t src, size_t size)
{
    auto item = std::make_shared<CMoveMemoryItem>();
    item->m_dest = dest;
    item->m_src = src;
    item->m_size = size;
    Push(item);
}

void CMoveMemory::Push(const std::shared_ptr<CMoveMemoryItem>& item)
{
    if (item->m_size == 0 || item->m_dest == item->m_src)
        return;
    const int direction = item->m_dest > item->m_src ? 1 : -1;
    if (m_direction == 0)
        m_direction = direction;
    else if (m_direction != direction)
        ThrowInternalError(L"CMoveMomory::Push inconsistent direction");
    m_items.push_back(item);
}

void CMoveMemory::Execute(unsigned char* buffer) const
{
    if (m_direction == 0)
        return;
    // Moving up, the highest source goes first so that its bytes are read
    // before a lower move lands on them; moving down, the lowest.
    std::vector<std::shared_ptr<CMoveMemoryItem>> order = m_items;
    std::stable_sort(order.begin(), order.end(), [this](const auto& a, const auto& b) {
        return m_direction == 1 ? a->m_src > b->m_src : a->m_src < b->m_src;
    });
    for (const auto& item : order)
        std::memmove(buffer + item->m_dest, buffer + item->m_src, item->m_size);
}
