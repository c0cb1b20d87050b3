#pragma once

#include "render/textures/DxTexture.h"

#include <windows.h>

#include <deque>
#include <functional>
#include <memory>

namespace dx {

struct TextureSweeperItem
{
    CTexture m_texture;
    DWORD m_tick = 0;
};

// Releases textures a while after they were given up, first in, first out.
class TextureSweeper
{
public:
    using Clock = std::function<DWORD()>;

    // A delay of 0 disables the sweeper. The clock is GetTickCount unless a
    // test gives its own.
    explicit TextureSweeper(DWORD delay, Clock clock = ::GetTickCount);

    // Queues the texture with the current tick; nothing when disabled or
    // when the texture is empty.
    void Push(const CTexture& texture);
    // Releases the queued textures older than the delay. Ticks wrap, so ages
    // are taken in unsigned 32-bit arithmetic.
    void Sweep();
    // Sweeps until the queue is empty, sleeping a fifth of the delay between
    // passes.
    void Drain();

    size_t GetSize() const { return m_items.size(); }
    DWORD GetDelay() const { return m_delay; }

private:
    std::deque<std::shared_ptr<TextureSweeperItem>> m_items;
    DWORD m_delay;
    Clock m_clock;
};

}  // namespace dx
