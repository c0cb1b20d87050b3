/*
 * Builds a real main frame over a command table whose commands log their runs instead of doing
 * work. The table keeps the program's ids and ranges and gets its own factories; the commands
 * these make report to one static script, which also tells them when to fail. A new bed clears
 * that script, so one bed at a time can be in use.
 */
#include "FrameBed.h"
#include "app/CommandSlots.h"
#include "resources/strings/document.h"
#include "resources/strings/view.h"

#include "AppTestSupport.h"
#include "app/GlobalResources.h"
#include "app/MainFrameInstance.h"
#include "foundation/Exception.h"
#include "support/MessagePump.h"
#include "uikit/messages/ProgramMsg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace app_test {

namespace {

// A command of the bed's table: it logs its runs and, in kInitFrameSlot, fails
// when the script says so.
class CBedCommand : public CCommand, public IWebAddressCommand, public IDropDataCommand
{
public:
    // Slot commands carry id 0, range commands slot 0 and their own id, so the id tells the two
    // kinds apart.
    CBedCommand(CMsg* msg, size_t slot, UINT id, int serial) : CCommand(msg), m_slot(slot), m_id(id), m_serial(serial)
    {
    }

    void SelectAddress(UINT textId) override { Script().addresses.push_back(textId); }
    void SetData(IDataObject* data) override { Script().dropData.push_back(data); }

    // The failures come before the check of doIt, so a probe is refused just as a run is, while
    // only a real run is logged.
    void ExecImpl(bool doIt) override
    {
        if (m_slot == fvt::kInitFrameSlot && Script().initFrameError)
            throw my::CException(Script().initFrameError);
        if (m_slot == fvt::kOpenDataSlot && !Script().openDataRuns)
            throw my::CException(IDS_NO_SELECTION);
        const std::vector<size_t>& refusing = Script().refusingSlots;
        if (m_id == 0 && std::find(refusing.begin(), refusing.end(), m_slot) != refusing.end())
            throw my::CException(IDS_NO_LAYOUT);
        if (doIt)
            Script().runs.push_back({m_slot, m_id, m_serial, g_mainFrame && g_mainFrame->IsRightButtonMenuCommand()});
    }

private:
    size_t m_slot;
    UINT m_id;
    int m_serial;
};

// One instantiation per slot lets the factory know its slot without being told.
template <size_t Slot>
std::shared_ptr<CCommand> MakeSlot(CMsg* msg)
{
    return std::make_shared<CBedCommand>(msg, Slot, 0, 0);
}

// The serial grows with each command made, so the log shows whether a run used a new command or an
// earlier one.
std::shared_ptr<CCommand> MakeRange(CMsg* msg, UINT id)
{
    return std::make_shared<CBedCommand>(msg, 0, id, ++Script().rangeCommandsMade);
}

template <size_t... Slots>
void FillSlots(CommandTableLayout& layout, std::index_sequence<Slots...>)
{
    ((layout.slots[Slots].make = &MakeSlot<Slots>), ...);
}

// The program's ids and ranges, every slot but one filled with a bed command.
CommandTableLayout BedLayout()
{
    CommandTableLayout layout = GetProgramCommandTable();
    FillSlots(layout, std::make_index_sequence<fvt::kCommandSlotCount>());
    // Has to follow FillSlots, which would fill this slot again.
    layout.slots[CFrameBed::kEmptySlot].make = nullptr;
    for (CommandRangeEntry& range : layout.ranges)
        range.make = &MakeRange;
    return layout;
}

}  // namespace

size_t CCommandScript::CountSlot(size_t slot) const
{
    size_t count = 0;
    // Range commands are logged with slot 0, so the id is checked too, or they would count as runs
    // of slot 0.
    for (const CCommandRun& run : runs)
        count += run.slot == slot && run.id == 0 ? 1 : 0;
    return count;
}

void CCommandScript::Clear()
{
    *this = CCommandScript();
}

CCommandScript& Script()
{
    static CCommandScript script;
    return script;
}

// The message object is declared before the saved sink and therefore already exists when it is
// installed here.
CFrameBed::CFrameBed() : m_previousSink(fvt::SetMsgSink(&m_msg))
{
    Script().Clear();
    m_dpi.Create();
    m_settingScope.emplace(m_setting);
    m_doc.CreateDocWindow();
    m_resources = std::make_unique<CGlobalResources>();
    m_frame = std::make_unique<fvt::CMainFrame>(m_doc);
    m_table = std::make_unique<CCommandTable>(BedLayout());
}

CFrameBed::~CFrameBed()
{
    // The window goes first, while the table and the resources still exist. The old message sink
    // comes back last, so messages during the teardown still reach the bed's own.
    DestroyAndTakeQuit();
    m_table.reset();
    m_frame.reset();
    m_resources.reset();
    if (m_doc.m_hWnd)
        m_doc.DestroyWindow();
    fvt::SetMsgSink(m_previousSink);
}

bool CFrameBed::Create()
{
    if (!m_frame->CreateEx(nullptr, RECT{40, 40, 840, 640}))
        return false;
    m_frame->ShowWindow(SW_SHOWNORMAL);
    m_frame->UpdateWindow();
    return true;
}

void CFrameBed::Command(UINT id)
{
    m_frame->SendMessageW(WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

int CFrameBed::DestroyAndTakeQuit()
{
    if (m_frame->IsWindow())
        m_frame->DestroyWindow();
    // Runs even if the window is already gone, because a WM_QUIT left in the queue would end the
    // next message loop on this thread.
    MSG msg;
    if (::PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
        return static_cast<int>(msg.wParam);
    return -1;
}

}  // namespace app_test
