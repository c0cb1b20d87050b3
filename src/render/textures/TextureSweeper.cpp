/*
 * Delays the release of textures: Push stamps each with the clock, and Sweep frees those whose
 * time is up.
 */
#include "render/textures/TextureSweeper.h"

#include <utility>

namespace dx {

TextureSweeper::TextureSweeper(DWORD delay, Clock clock) : m_delay(delay), m_clock(std::move(clock))
{
}

void TextureSweeper::Push(const CTexture& texture)
{
    if (m_delay == 0 || texture.IsEmpty())
        return;
    auto item = std::make_shared<TextureSweeperItem>();
    item->m_texture = texture;
    item->m_tick = m_clock();
    m_items.push_back(std::move(item));
}

void TextureSweeper::Sweep()
{
    const DWORD now = m_clock();
    // The oldest item is in front, so the first young one ends the pass. Across a wrap, 5 -
    // 0xFFFFFFF0 still gives an age of 21.
    while (!m_items.empty() && now - m_items.front()->m_tick > m_delay) {
        m_items.front()->m_texture.Release();
        m_items.pop_front();
    }
}

void TextureSweeper::Drain()
{
    while (!m_items.empty()) {
        Sweep();
        if (!m_items.empty())
            ::Sleep(m_delay / 5);
    }
}

}  // namespace dx
