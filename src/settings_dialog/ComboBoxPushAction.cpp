/*
 * Translates between a mouse push action and its position in a drop-down list. Positions 0 to 2
 * are the action types of the same numbers and later ones the commands in list order, so AddNames
 * has to add its texts in the order in which the two mapping functions count.
 */
#include "settings_dialog/ComboBoxPushAction.h"

#include "settings/NamedValueLists.h"

namespace fvt {

namespace {

// The control edits a whole action; the entry decides which fields change.
constexpr CSettingAccessor<CPushAction, CPushAction> kWholeAction{
    [](const CPushAction& action) { return action; },
    [](CPushAction& action, CPushAction value) { action = value; }};

}  // namespace

int FindPushActionEntry(const CPushAction& action, const CAccels& commands)
{
    const auto type = static_cast<int>(action.Type);
    if (type >= 0 && type < kPushActionFixedEntries)
        return type;
    if (action.Type != PushActionType::Command)
        return -1;
    // The command at index 2 is entry 3 + 2 = 5; of several records with the same command the
    // first is shown.
    for (size_t i = 0; i < commands.size(); ++i) {
        if (commands[i]->cmd == action.Cmd)
            return kPushActionFixedEntries + static_cast<int>(i);
    }
    return -1;
}

CPushAction WithPushActionEntry(CPushAction action, int entry, const CAccels& commands)
{
    if (entry < 0)
        return action;
    if (entry < kPushActionFixedEntries) {
        // Cmd keeps its old value here, although the type no longer uses a command.
        action.Type = static_cast<PushActionType>(entry);
        return action;
    }
    const auto command = static_cast<size_t>(entry - kPushActionFixedEntries);
    if (command >= commands.size())
        return action;
    action.Type = PushActionType::Command;
    action.Cmd = commands[command]->cmd;
    return action;
}

BOOL CComboBoxPushAction::Bind(HWND combo, CPushAction* action, const CAccels* commands)
{
    m_commands = commands;
    return CBoundCtrlT::Bind(combo, action, kWholeAction);
}

void CComboBoxPushAction::AddNames()
{
    const CNamedInts& kinds = GetNamedValueLists().pushActionKind;
    for (size_t i = 0; i < kPushActionFixedEntries && i < kinds.size(); ++i)
        AddString(kinds[i]->m_name.c_str());
    for (const CAccelPtr& command : *m_commands)
        AddString(command->m_menuPath.c_str());
}

void CComboBoxPushAction::Commit()
{
    // Without a selection GetCurSel gives -1, and the action is stored unchanged.
    Store(WithPushActionEntry(GetValue(), GetCurSel(), *m_commands), true, nullptr);
}

}  // namespace fvt
