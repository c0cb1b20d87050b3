#pragma once

#include "support/ScriptedMsg.h"
#include "TestFrame.h"

#include "archive/ArchiverManager.h"
#include "commands/table/CommandTable.h"
#include "document/Doc.h"
#include "render/dx/DxInit.h"
#include "settings/CurrentSetting.h"
#include "settings/Setting.h"
#include "support/StandInFrameHost.h"
#include "support/TempDir.h"
#include "view/MainView.h"

#include <windows.h>

#include <memory>
#include <string>

namespace commands_test {

// A real main view in a window with its Direct3D device, published as the frame's view, over its
// own document and settings; the scripted sink is the program's, so the
// table's commands report to it. Folders are listed as the open does and
// handed to the document.
class CShownFolderBed
{
public:
    static constexpr int kWidth = 320;
    static constexpr int kHeight = 240;

    CShownFolderBed();
    ~CShownFolderBed();
    CShownFolderBed(const CShownFolderBed&) = delete;
    CShownFolderBed& operator=(const CShownFolderBed&) = delete;

    // Lists path (a folder or an archive) and shows it in the sort order.
    void Show(const std::wstring& path, fvt::SortType sortType = fvt::SortType::FNAME);
    // Ticks the view until it is idle with every visible image loaded;
    // false at the deadline.
    bool Settle();
    // Runs the table's command of a WM_COMMAND id as a menu choice does.
    void Command(UINT id) { m_table->Route(id); }
    // The name of the shown target at index.
    std::wstring ShownName(size_t index) const;
    // The item name of the view's current target.
    std::wstring CurrentName() const;

    CSetting m_setting;
    CCurrentSettingScope m_settingScope{m_setting};
    fvt_test::CScriptedMsg m_msg;
    dx::CInit m_d3d{dx::INIT_D3D9};
    fvt_standin::CStandInFrameHost m_host;
    fvt::CDoc m_doc;
    fvt::CMainView m_view{m_host, m_host, m_doc};
    CTestFrame m_frame{&m_view};
    std::unique_ptr<CCommandTable> m_table;

private:
    ::CMsg* m_previousSink = nullptr;
    CArchiverManager::Factories m_previousFactories;
};

// Writes count PNGs "pic00.png", ... into the folder; picture i is (20 + 7 * i)
// wide and (40 + 3 * ((i * 5) % count)) high, so that width, height and
// proportion give three different orders.
void WriteSizedPictures(const std::wstring& folder, int count);

}  // namespace commands_test
