#pragma once

#include "foundation/FileBuffer.h"
#include "uikit/messages/Msg.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

// One file operation through the shell (move, copy, delete, rename) or the
// shortcuts to a list of files, reporting its own failures. Filled by the
// caller (or from the clipboard), executed once and dropped.
class CSHFileOperator
{
public:
    enum Op : int {
        OP_NONE = 0,
        OP_MOVE = 1,
        OP_COPY = 2,
        OP_DELETE = 3,
        OP_RENAME = 4,
        OP_LINK = 5,
    };

    explicit CSHFileOperator(HWND hwnd = nullptr);
    CSHFileOperator(const CSHFileOperator&) = delete;
    CSHFileOperator& operator=(const CSHFileOperator&) = delete;

    // With FOF_NOERRORUI errors are thrown to the caller; otherwise they are
    // shown through m_msg. Afterwards the owner window gets the focus back.
    void Execute();
    // True when no error was caught (the error is shown).
    bool ExecuteGuarded();
    void ExecuteImpl();
    // One shortcut per source in m_to; every source is tried, then
    // IDS_FAILED_COPY_AS_SHORTCUT lists those that failed.
    void ExecuteLinkImpl();
    // A shortcut to source in m_to named after it, numbered when the name is
    // taken and FOF_RENAMEONCOLLISION is set (IDS_FILE_ALREADY_EXISTS
    // otherwise).
    void CreateLinkFile(const std::wstring& source);

    // Fills sources, destination, operation and flags for a paste of the
    // clipboard's files into the folder, as shortcuts when asLink is set. On
    // failure it throws and the record keeps what it had.
    void SetFromClipboard(const std::wstring& destination, bool asLink);

    CMsg* m_msg;
    CMessageBoxMsg m_defaultMsg;
    HWND m_hwnd;
    int m_op = OP_NONE;
    FILEOP_FLAGS m_flags = 0;
    CStringList m_from;
    std::wstring m_to;

private:
    void RunShellOperation();
};
