#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

// A shortcut key: a Win32 accelerator entry and the texts that name its
// command for the user.
class CAccel
{
public:
    CAccel() = default;
    CAccel(BYTE virt, WORD keyCode, WORD command) : fVirt(virt), key(keyCode), cmd(command) {}

    // Copies menu path, description and index; the key stays.
    void Assign(const CAccel& other);
    // The command's string-table text up to its first newline; empty when
    // the command has none.
    void LoadCommandName();

    // The same key combination: equal keys and equal FVIRTKEY, FSHIFT,
    // FCONTROL and FALT (FNOINVERT ignored).
    bool IsSameKey(const CAccel& other) const;
    // 0 none, 1 Ctrl, 2 Alt, 3 Shift, 4 Ctrl+Alt, 5 Ctrl+Shift, 6 Alt+Shift,
    // 7 Ctrl+Alt+Shift.
    int GetModifierIndex() const;
    // "Ctrl", "Alt" and "Shift" as set, then the key's name, joined by "+"
    // (Ctrl+Alt+Shift+PageUp). Never throws: a code without a name, also one
    // above 255 from a settings file, is written in hexadecimal.
    std::wstring GetKeyText() const;

    bool operator==(const CAccel&) const = default;

    BYTE fVirt = 0;
    WORD key = 0;
    WORD cmd = 0;
    // The menus from the top down to the item, joined by " > ".
    std::wstring m_menuPath;
    std::wstring m_description;
    // Position in the walk of the main menu; 0 when not set.
    UINT64 m_index = 0;
};

using CAccelPtr = std::shared_ptr<CAccel>;

// An ordered list of shortcut keys. Copies are deep, so that a working copy
// of the settings never edits the records of the current ones.
class CAccels : public std::vector<CAccelPtr>
{
public:
    CAccels() = default;
    CAccels(const CAccels& other) : std::vector<CAccelPtr>() { Assign(other); }
    CAccels& operator=(const CAccels& other)
    {
        Assign(other);
        return *this;
    }
    CAccels(CAccels&&) noexcept = default;
    CAccels& operator=(CAccels&&) noexcept = default;

    void Assign(const CAccels& other);
    // Compares the records, not the pointers.
    bool operator==(const CAccels& other) const;

    // Replaces the list with the entries of an accelerator resource of the
    // program module. With source, each record takes names and index from the
    // first source record of its command. Throws IDS_RESOURCE_DATA_MISSING
    // when the resource is missing.
    void LoadResource(UINT id, const CAccels* source = nullptr, bool loadDescriptions = false);
    // Null for an empty list; the caller owns the table.
    HACCEL CreateAcceleratorTable() const;
    // Sets each record's index to its position.
    void Renumber();
    // The first record of the command, or null.
    const CAccel* FindCommand(WORD cmd) const;

    // Appends a record for each command of the menu tree that the list does
    // not hold yet, named by its menu path: prefix, separator and the item's
    // text without "&" (" > " between deeper levels).
    void NameCommandsFromMenu(HMENU menu, const std::wstring& prefix, const std::wstring& separator);
    // Writes each item's shortcut texts behind a tab, throughout the tree.
    void ApplyToMenu(HMENU menu) const;
    // The same for the item at the position: its old shortcut text goes, the
    // keys of its command follow a tab, separated by ", ". The item is
    // written only when its text changes.
    void AppendShortcutText(HMENU menu, UINT position) const;

    // Column 0 the key text, 1 the menu path, 2 the description, any other
    // "Unknown column". A row outside the list throws std::out_of_range.
    std::wstring GetCellText(size_t row, int column) const;
    // Column 0 by modifiers, then key; column 1 by menu order, then as 0;
    // any other column keeps the order. Not stable.
    void Sort(int column, bool descending);
    // Where the record would go in a list sorted the same way; 0 for a
    // column without order.
    size_t Find(int column, bool descending, const CAccel& accel) const;
};
