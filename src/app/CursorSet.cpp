/*
 * Keeps two generations of cursor handles, the size in use and the one before. A handle got from
 * here stays valid through one change of size and may be destroyed by the next.
 */
#include "app/CursorSet.h"

#include "app/AppCursor.h"

namespace {

// Kinds 2 and 3 are made for the set; the others are the system's shared ones.
bool IsOwnCursor(int kind)
{
    return kind == 2 || kind == 3;
}

}  // namespace

CCursorSet::~CCursorSet()
{
    Release(m_previous);
    Release(m_current);
}

bool CCursorSet::Load(int size)
{
    if (size == m_size)
        return false;
    // Goes first, because the assignment below overwrites the only handles to the oldest
    // generation.
    Release(m_previous);
    m_previous = m_current;
    for (int kind = 0; kind < kKindCount; ++kind)
        m_current[kind] = LoadAppCursor(kind, size);
    m_size = size;
    return true;
}

HCURSOR CCursorSet::Get(int kind) const
{
    return kind >= 0 && kind < kKindCount ? m_current[kind] : nullptr;
}

HCURSOR CCursorSet::GetPrevious(int kind) const
{
    return kind >= 0 && kind < kKindCount ? m_previous[kind] : nullptr;
}

void CCursorSet::Release(std::array<HCURSOR, kKindCount>& cursors)
{
    for (int kind = 0; kind < kKindCount; ++kind) {
        // A shared system cursor is only forgotten, since its handle is not ours to destroy.
        if (cursors[kind] && IsOwnCursor(kind))
            ::DestroyCursor(cursors[kind]);
        cursors[kind] = nullptr;
    }
}
