/*
 * Hands out tip positions in a cycle from a random start, through one globally reachable selector.
 */
#include "app/TipSelector.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>

namespace {

CTipSelector* g_tipSelector = nullptr;

}  // namespace

CTipSelector::CTipSelector(int tipCount) : m_last(std::max(tipCount, 1) - 1)
{
    std::srand(GetTickCount());
    m_current = m_first + std::rand() % (m_last - m_first + 1);
    g_tipSelector = this;
}

CTipSelector::~CTipSelector()
{
    // A selector made later has taken the pointer over and must keep it.
    if (g_tipSelector == this)
        g_tipSelector = nullptr;
}

CTipSelector* CTipSelector::Get()
{
    return g_tipSelector;
}

int CTipSelector::Next()
{
    const int shown = m_current;
    // With five tips, position 4 gives (4 + 1) % 5 = 0.
    m_current = m_first + (m_current - m_first + 1) % (m_last - m_first + 1);
    return shown;
}
