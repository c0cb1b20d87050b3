/*
 * Opens the folder behind a clicked tag by way of the shared open path. Open lends the tag to
 * ExecImpl through m_tag for a single run, and ExecImpl turns the tag's item into a record for the
 * base class.
 */
#include "commands/open/CommandFolderTagOpen.h"

#include "archive/FileItem.h"
#include "commands/table/CommandRegistry.h"
#include "commands/table/SlotFactory.h"
#include "render/tags/FolderTag.h"
#include "shell/LocationText.h"

namespace fvt {

CCommandFolderTagOpen::CCommandFolderTagOpen(::CMsg* msg) : CCommandOpen(msg), m_previous(SetFolderTagOpen(this))
{
}

CCommandFolderTagOpen::~CCommandFolderTagOpen()
{
    // An opener installed later stays in place: only the one still current puts its predecessor
    // back.
    if (GetFolderTagOpen() == this)
        SetFolderTagOpen(m_previous);
}

void CCommandFolderTagOpen::Open(CFolderTag& tag)
{
    m_tag = &tag;
    ::CCommand::Exec(true, false);
    m_tag = nullptr;
}

void CCommandFolderTagOpen::ExecImpl(bool doIt)
{
    const CTarget* target = m_tag ? m_tag->GetTarget() : nullptr;
    if (!doIt || !target || !target->m_item)
        return;
    const CNaviPtr navi = MakeFocusedNavi();
    navi->Set(IDListToLocationText(target->m_item->GetIDList()), std::wstring());
    SetNavi(navi);
    CCommandOpen::ExecImpl(doIt);
}

void RegisterCommandFolderTagOpen(CCommandRegistry& registry)
{
    registry.Verbs().resident = &MakeSlotCommand<CCommandFolderTagOpen>;
}

}  // namespace fvt
