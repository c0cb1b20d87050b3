#pragma once

#include "app/CommandSlots.h"
#include "app/MainFrame.h"
#include "commands/table/CommandTable.h"
#include "document/Doc.h"
#include "resources/CommandIds.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "settings/SettingManager.h"
#include "uikit/messages/Msg.h"
#include "uikit/windows/Dpi.h"

#include "support/ScriptedMsg.h"

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CGlobalResources;

namespace app_test {

// What the bed's commands did: one entry per run, with the command's slot
// (or its range id) and, for a range command, its serial number.
struct CCommandRun
{
    size_t slot = 0;
    UINT id = 0;
    int serial = 0;
    // The frame saw a menu item released with the right button.
    bool rightButton = false;
};

// The commands of the bed's table, shared by every table the bed builds.
struct CCommandScript
{
    std::vector<CCommandRun> runs;
    std::vector<UINT> addresses;  // what ID_OPEN_HOMEPAGE and ID_OPEN_USAGE selected
    std::vector<IDataObject*> dropData;
    int rangeCommandsMade = 0;
    // kInitFrameSlot fails with this id when it is not 0.
    UINT initFrameError = 0;
    // The answer of kOpenDataSlot's probe.
    bool openDataRuns = true;
    // Slots whose commands refuse with IDS_NO_LAYOUT, probe and run alike.
    std::vector<size_t> refusingSlots;

    size_t CountSlot(size_t slot) const;
    void Clear();
};
CCommandScript& Script();

// The program's frame as the run function builds it: DPI metrics, published
// settings and setting manager, the document with its window, the global
// resources, the frame's window, then the command table (the program's ids
// and ranges with recording commands; kEmptySlot is left empty). The frame's
// WM_QUIT is taken off the queue when the bed goes.
class CFrameBed
{
public:
    static constexpr size_t kEmptySlot = fvt::kPageDownSlot;

    CFrameBed();
    ~CFrameBed();
    CFrameBed(const CFrameBed&) = delete;
    CFrameBed& operator=(const CFrameBed&) = delete;

    // Creates the frame's window, shown; false when it could not be made.
    bool Create();
    fvt::CMainFrame& Frame() { return *m_frame; }
    HWND Window() const { return m_frame->m_hWnd; }
    fvt::CDoc& Doc() { return m_doc; }
    // Sends WM_COMMAND with the id from a menu.
    void Command(UINT id);
    // Destroys the window; the exit code of the WM_QUIT it left, or -1.
    int DestroyAndTakeQuit();

    fvt_test::CScriptedMsg m_msg;
    CSetting m_setting;

private:
    ::CMsg* m_previousSink;
    CDpi m_dpi;
    std::optional<CCurrentSettingScope> m_settingScope;
    fvt::CSettingManager m_settingManager;
    fvt::CDoc m_doc;
    std::unique_ptr<CGlobalResources> m_resources;
    std::unique_ptr<fvt::CMainFrame> m_frame;
    std::unique_ptr<CCommandTable> m_table;
};

}  // namespace app_test
