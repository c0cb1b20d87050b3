/*
 * Loads the new-item text and creates the program's message sink at start-up, releases the two in
 * reverse order at the end, and hands out the text in between.
 */
#include "uikit/messages/UikitGlobals.h"

#include "foundation/ErrorGuard.h"
#include "foundation/NamedValues.h"
#include "resources/strings/uikit.h"
#include "uikit/messages/ProgramMsg.h"

#include <memory>

namespace {

std::unique_ptr<std::wstring>& NewItemText()
{
    static std::unique_ptr<std::wstring> text;
    return text;
}

void InitUikitGlobals()
{
    auto text = std::make_unique<std::wstring>();
    SetResourceString(*text, IDS_INSERT_NEW_ITEM);
    fvt::CreateProgramMsg();
    // Stored last, so an exception from either call above leaves the text unset.
    NewItemText() = std::move(text);
}

void TermUikitGlobals()
{
    NewItemText().reset();
    fvt::DestroyProgramMsg();
}

}  // namespace

const CGlobalsStep kUikitGlobals = {&InitUikitGlobals, &TermUikitGlobals};

const std::wstring& GetNewItemText()
{
    if (!NewItemText())
        ThrowInternalError(L"GetNewItemText before start-up");
    return *NewItemText();
}
