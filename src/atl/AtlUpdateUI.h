#pragma once

#include "atl/AtlMsgMap.h"

#include <windows.h>

#include <span>
#include <string>
#include <vector>

namespace WTL {

// Where an entry of a UI map shows its state: the items of popup menus, and
// the controls of child-window containers.
enum : WORD
{
    UPDUI_MENUPOPUP = 0x0002,
    UPDUI_CHILDWINDOW = 0x0010,
};

// The state flags of an entry.
enum : WORD
{
    UPDUI_ENABLED = 0x0000,
    UPDUI_DISABLED = 0x0100,
    UPDUI_CHECKED = 0x0200,
    UPDUI_CHECKED2 = 0x0400,
    UPDUI_RADIO = 0x0800,
    UPDUI_DEFAULT = 0x1000,
    UPDUI_TEXT = 0x2000,
};

// One entry of a UI map: a command id and the kinds of places it updates.
struct CUpdateUIEntry
{
    WORD m_id;
    WORD m_kinds;
};

// The enabled, check, radio, default and text states of the commands of a UI
// map. A change marks the entry pending for each of its kinds; popup menus
// take every state when they open (WM_INITMENUPOPUP), the child-window
// containers take the pending ones in UIUpdateChildWindows. An id outside
// the map has no state and is left alone.
class CUpdateUIBase
{
public:
    explicit CUpdateUIBase(std::span<const CUpdateUIEntry> map);
    CUpdateUIBase(const CUpdateUIBase&) = delete;
    CUpdateUIBase& operator=(const CUpdateUIBase&) = delete;

    BEGIN_MSG_MAP(CUpdateUIBase)
        MESSAGE_HANDLER(WM_INITMENUPOPUP, OnInitMenuPopup)
    END_MSG_MAP()

    // Each FALSE when the id is not in the map.
    BOOL UIEnable(int id, BOOL enable, BOOL force = FALSE);
    // check: 0 clear, 1 checked, 2 the second (indeterminate) state.
    BOOL UISetCheck(int id, int check, BOOL force = FALSE);
    BOOL UISetRadio(int id, BOOL radio, BOOL force = FALSE);
    BOOL UISetDefault(int id, BOOL isDefault, BOOL force = FALSE);
    // Null or empty clears the text.
    BOOL UISetText(int id, const wchar_t* text, BOOL force = FALSE);
    // The state flags of an id; 0 for an id outside the map.
    WORD UIGetState(int id) const;
    // Whether the entry waits to reach places of the kind.
    bool UIIsPending(int id, WORD kind) const;

    BOOL UIAddChildWindowContainer(HWND container);
    // Every pending child-window entry reaches the control of its id in each
    // container; then it is no longer pending.
    BOOL UIUpdateChildWindows();
    // Applies the states to the items of a popup menu found by command id.
    void UIUpdateMenu(HMENU menu) const;

protected:
    ~CUpdateUIBase() = default;

private:
    struct CState
    {
        WORD m_flags = 0;
        WORD m_pending = 0;
        std::wstring m_text;
    };

    // The index of an id in the map, or the map's size.
    size_t Find(int id) const;
    BOOL SetFlag(int id, WORD flag, bool on, bool force);
    void MarkPending(size_t index);
    void UpdateChild(HWND container, size_t index) const;

    LRESULT OnInitMenuPopup(UINT, WPARAM wParam, LPARAM lParam, BOOL& handled);

    std::span<const CUpdateUIEntry> m_map;
    std::vector<CState> m_states;
    std::vector<HWND> m_containers;
};

// T's UI map: T::GetUpdateUIMap() returns the entries.
template <class T>
class CUpdateUI : public CUpdateUIBase
{
public:
    CUpdateUI() : CUpdateUIBase(T::GetUpdateUIMap()) {}

protected:
    ~CUpdateUI() = default;
};

}  // namespace WTL
