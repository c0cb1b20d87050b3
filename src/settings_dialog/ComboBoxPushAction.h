#pragma once

#include "atl/AtlCtrls.h"
#include "settings/Accel.h"
#include "settings/UISetting.h"
#include "uikit/bound_controls/BoundCtrl.h"
#include "uikit/bound_controls/DeferredComboCommit.h"

#include <windows.h>

namespace fvt {

// The entries before the commands: "None", "Select" and "Context menu", the
// types of the same numbers.
inline constexpr int kPushActionFixedEntries = 3;

// The entry that shows an action among the fixed entries and then the
// commands in list order; -1 for another type or a command not in the list.
int FindPushActionEntry(const CPushAction& action, const CAccels& commands);
// The action with the entry's type, and for a command entry its command;
// the other fields stay. An entry outside the list changes nothing.
CPushAction WithPushActionEntry(CPushAction action, int entry, const CAccels& commands);

// A drop-down list of what one push of a mouse button does. A pick is
// written after the list has finished its notification; it writes Type and
// Cmd only, and tells the changed list when they differ.
class CComboBoxPushAction
    : public CBoundCtrlT<CComboBoxPushAction, WTL::CComboBoxW, CSettingSetter<CPushAction, CPushAction>>,
      public CDeferredComboCommit<CComboBoxPushAction>
{
public:
    // The commands must outlive the control.
    BOOL Bind(HWND combo, CPushAction* action, const CAccels* commands);

    // The fixed entries, then each command's menu path.
    void AddNames();
    void ShowValue() { SetCurSel(FindPushActionEntry(GetValue(), *m_commands)); }
    void Commit();

    const CAccels* m_commands = nullptr;

    BEGIN_MSG_MAP(CComboBoxPushAction)
        CHAIN_MSG_MAP(CDeferredComboCommit<CComboBoxPushAction>)
        DEFAULT_REFLECTION_HANDLER()
    END_MSG_MAP()
};

}  // namespace fvt
