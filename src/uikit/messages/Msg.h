#pragma once

#include "foundation/Exception.h"

#include <windows.h>

#include <list>
#include <string>
#include <vector>

// The channel through which errors, notices and questions reach the user.
// Every operation has a working default that funnels into Show, so a sink
// overrides only what it shows differently. A question counts IDOK as yes
// (ConfirmTerminatePrinting: IDYES); any other answer, a failure to show
// included, is no.
class CMsg
{
public:
    virtual int ShowError(const CSimpleErr& err);
    // The dialog result, 0 when the box cannot be shown.
    virtual int Show(const std::wstring& text, UINT type);

    virtual bool ConfirmLoseWork();
    virtual bool ConfirmCreateFolder(const std::wstring& folder);
    // Asks only when the folder does not exist; creates nothing.
    virtual bool QueryFolderExists(const std::wstring& folder);
    // Always asks; on yes creates the folder.
    virtual bool EnsureFolderAsk(const std::wstring& folder);
    // Asks and creates only when the folder does not exist.
    virtual bool EnsureFolder(const std::wstring& folder);
    virtual bool ConfirmOverwrite(const std::wstring& path);
    // Asks only when something exists at the path.
    virtual bool QueryOverwriteIfExists(const std::wstring& path);
    virtual bool ConfirmOverwriteList(const std::vector<std::wstring>& names);
    virtual bool ConfirmOverwriteList2(const std::list<std::wstring>& names);
    virtual bool ConfirmResetShortcuts();
    virtual bool ConfirmOverwriteShortcut(const std::wstring& existing);
    // The data files name the file they ask about.
    virtual bool ConfirmContinueAfterConfigError(const std::wstring& path, const CSimpleErr& err);
    virtual bool ConfirmNewerConfig(const std::wstring& path);
    virtual bool ConfirmTerminatePrinting();

    // Show of a string-table text (id 0: the empty text); a missing text
    // throws IDS_RESOURCE_STRING_MISSING.
    int ShowString(UINT id, UINT type);
    int ShowFormatted1(UINT id, const std::wstring& text, UINT type);
    int ShowFormatted(UINT id, const std::wstring& text1, const std::wstring& text2, UINT type);

protected:
    // Sinks are owned and destroyed through their own types.
    ~CMsg() = default;

private:
    bool Ask(UINT id);
    bool Ask1(UINT id, const std::wstring& text);
    bool AskOverwriteList(size_t count, const std::wstring& names);
    // Creates the folder; an error is shown (its control focused first).
    bool CreateFolderShowingError(const std::wstring& folder);
};

// Shows everything in a Windows message box over the caller's active
// window, under the caption "Error" for errors and "Query" otherwise.
class CMessageBoxMsg : public CMsg
{
public:
    CMessageBoxMsg() = default;
    ~CMessageBoxMsg() = default;

    int Show(const std::wstring& text, UINT type) override;
    virtual int ShowMessage(const std::wstring& text, const std::wstring& caption, UINT type);

    // The owner when the calling thread has no active window.
    HWND m_fallbackOwner = nullptr;
};

// The name list of the overwrite question: at most ten names, one a line,
// then "..." when more follow.
std::wstring JoinOverwriteNames(const std::vector<std::wstring>& names);
std::wstring JoinOverwriteNames(const std::list<std::wstring>& names);
