#pragma once

#include <windows.h>

#include <array>

// The frame's five cursors (the kinds of LoadAppCursor) at one size, and the
// five of the size before: a window may still show a replaced cursor, so it
// lives one more generation.
class CCursorSet
{
public:
    static constexpr int kKindCount = 5;

    CCursorSet() = default;
    ~CCursorSet();
    CCursorSet(const CCursorSet&) = delete;
    CCursorSet& operator=(const CCursorSet&) = delete;

    // Loads the five at size unless that is the size in use; false when
    // nothing changed.
    bool Load(int size);
    // Null for a kind out of range or a cursor that failed to load.
    HCURSOR Get(int kind) const;
    int GetSize() const { return m_size; }
    HCURSOR GetPrevious(int kind) const;

private:
    static void Release(std::array<HCURSOR, kKindCount>& cursors);

    int m_size = 0;
    std::array<HCURSOR, kKindCount> m_current{};
    std::array<HCURSOR, kKindCount> m_previous{};
};
