/*
 * Sets up and takes down the view, settings, message sink and command table that command tests run
 * on, and writes test pictures of varied sizes. Construction replaces two program-wide things, the
 * message sink and the archiver factories, and destruction puts both back. Show lists a path and
 * hands the targets to the document; Settle then ticks the view until it is idle.
 */
#include "ShownFolderBed.h"

#include "archive/ArchiverManager.h"
#include "archive/ArchiverRegistryFactories.h"
#include "archive/FileItem.h"
#include "document/ListTask.h"
#include "document/ListTaskChecker.h"
#include "settings/SettingManager.h"
#include "shell/ItemIDList.h"
#include "support/MessagePump.h"
#include "support/PngWriter.h"
#include "uikit/messages/ProgramMsg.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace commands_test {

// The factories are copied in the initializer list, before the rebuild in the body replaces them.
CShownFolderBed::CShownFolderBed() : m_previousFactories(CArchiverManager::GetInstance().GetFactories())
{
    m_previousSink = fvt::SetMsgSink(&m_msg);
    CArchiverRegistryFactories factories(&fvt::CListTaskChecker::GetItemChecker());
    fvt::CSettingManager().RebuildArchiverFactories(factories, L"");
    // Set before ApplySettings, so the view starts without a page transition.
    m_setting.Motion.Transition = TransitionType::None;
    m_view.Create(m_host.Handle(), RECT{0, 0, kWidth, kHeight});
    m_view.ApplySettings();
    m_table = std::make_unique<CCommandTable>();
}

CShownFolderBed::~CShownFolderBed()
{
    // Taken down in order: the commands first, then the loading, then the window the loading
    // serves.
    m_table.reset();
    m_view.StopLoading();
    if (m_view.m_hWnd)
        m_view.DestroyWindow();
    // The archivers the program registered serve the next tests.
    CArchiverManager& registry = CArchiverManager::GetInstance();
    // Emptied first, so the bed's own factories do not remain beside the earlier ones, which are
    // added again in their old order.
    registry.Clear();
    for (const CArchiverManager::FactoryPtr& factory : m_previousFactories)
        registry.AddFactory(factory);
    fvt::SetMsgSink(m_previousSink);
}

void CShownFolderBed::Show(const std::wstring& path, fvt::SortType sortType)
{
    CItemIDList folder;
    // A path that cannot be parsed throws here, before the document is touched.
    folder.ParseDisplayNameOrThrow(path);
    const auto task = std::make_shared<fvt::CListTask>();
    task->SetFolder(folder);
    task->List();
    auto navi = std::make_shared<fvt::CNavi>();
    navi->Set(path, std::wstring());
    navi->m_sortType = sortType;
    fvt::CDocChangeEvent event;
    event.m_navi = navi;
    m_doc.SetTargets(task->m_targets, event);
}

bool CShownFolderBed::Settle()
{
    return fvt_test::PollUntil([this] {
        // The send returns after the view has handled the tick, so the status read next already
        // reflects it.
        m_view.SendMessageW(WM_APP, 0, 0);
        return m_view.GetTickStatus().m_status == 0;
    });
}

std::wstring CShownFolderBed::ShownName(size_t index) const
{
    return m_view.GetShownTargets().at(index)->m_item->GetItemName();
}

std::wstring CShownFolderBed::CurrentName() const
{
    return m_view.GetCurrentItemName();
}

void WriteSizedPictures(const std::wstring& folder, int count)
{
    for (int i = 0; i < count; ++i) {
        wchar_t name[32];
        swprintf(name, 32, L"pic%02d.png", i);
        const int width = 20 + 7 * i;
        // For a count of 6 the heights are 40, 55, 52, 49, 46 and 43 while the widths rise from 20
        // to 55. A count that is a multiple of 5 makes heights repeat: 10 gives just 40 and 55.
        const int height = 40 + 3 * ((i * 5) % count);
        const std::string bytes =
            fvt_test::WritePng({fvt_test::SolidFrame(width, height, 0xFF000000u | (i * 0x081020u))});
        std::ofstream(std::filesystem::path(folder) / name, std::ios::binary).write(bytes.data(),
                                                                                   static_cast<std::streamsize>(bytes.size()));
    }
}

}  // namespace commands_test
