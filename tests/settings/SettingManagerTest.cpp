/*
 * Tests for the setting manager's two jobs: firing change events to its five listener lists, and
 * rebuilding the archiver factory list under the process-wide lock. Recording listeners append to
 * a vector owned by the test, so the order and the pointers of every call can be compared
 * afterwards. A fake factory registry does the same for rebuilds, noting the names added and
 * probing the lock from a second thread at each step. The tests also check that the global
 * accessor returns the manager while it exists and null once it is destroyed.
 */
#include "settings/SettingManager.h"

#include "foundation/Lock.h"
#include "settings/ArchiverFactories.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using fvt::CSettingManager;

namespace {

struct CallRecord
{
    int list;
    void* sender;
    void* argument;
};

// Holds the vector by reference, so the vector must outlive any firing. The tests declare it
// before the manager, which means it is destroyed after it.
class CRecordingListener : public CEventListener
{
public:
    CRecordingListener(std::vector<CallRecord>& calls, int list) : m_calls(calls), m_list(list) {}
    void OnEvent(void* sender, void* argument) override { m_calls.push_back({m_list, sender, argument}); }

private:
    std::vector<CallRecord>& m_calls;
    int m_list;
};

// Maps a number from 1 to 5 to a list, in the order FireAll is expected to use. There is no range
// check, so other values index outside the array.
CEventListenerList* Lists(CSettingManager& manager, int list)
{
    CEventListenerList* lists[] = {&manager.m_list1, &manager.m_layoutListeners, &manager.m_filterListeners,
                                   &manager.m_fileFilterListeners, &manager.m_loupeListeners};
    return lists[list - 1];
}

// One listener per list, recording the list's number.
void AddOneRecorderEach(CSettingManager& manager, std::vector<CallRecord>& calls)
{
    for (int list = 1; list <= 5; ++list)
        Lists(manager, list)->Add(std::make_shared<CRecordingListener>(calls, list));
}

// Stand-in for the archive layer's registry: records what it is asked to
// build, and whether the process-wide lock was held meanwhile.
class CFakeFactories : public fvt::CArchiverFactories
{
public:
    explicit CFakeFactories(std::vector<std::wstring> formats) : m_formats(std::move(formats)) {}

    void Clear() override
    {
        CheckLocked();
        m_names.clear();
    }
    void AddLinkFactory(const std::wstring& specialFnameFirst) override
    {
        CheckLocked();
        m_names.push_back(L"Link");
        // Overwritten on each call and left alone by Clear, so it holds the text of the latest
        // rebuild.
        m_linkText = specialFnameFirst;
    }
    void AddZipFactory() override
    {
        CheckLocked();
        m_names.push_back(L"Zip");
        // Thrown after the name is recorded, so a failed rebuild still shows "Zip" as its last
        // entry.
        if (m_failOnZip)
            throw std::runtime_error("out of memory");
    }
    void AddLzmaFactories() override
    {
        CheckLocked();
        // With no formats this adds nothing, leaving "Link" and "Zip" directly followed by "Dir".
        m_names.insert(m_names.end(), m_formats.begin(), m_formats.end());
    }
    void AddDirFactory() override
    {
        CheckLocked();
        m_names.push_back(L"Dir");
    }

    std::vector<std::wstring> m_names;
    std::wstring m_linkText;
    bool m_failOnZip = false;
    // Latches to false: one call made without the lock keeps it false until a test resets it.
    bool m_lockedThroughout = true;

private:
    // The lock is re-entrant, so another thread tells whether it is held.
    void CheckLocked()
    {
        const HANDLE probe = CreateThread(
            nullptr, 0,
            [](void*) -> DWORD {
                // The attempt must not block, because the calling thread holds the lock while it
                // waits for this probe; a blocking enter would deadlock. Exit code 1 means the
                // lock was held elsewhere.
                if (!TryEnterCriticalSection(&GetAppCriticalSection().m_sec))
                    return 1;
                LeaveCriticalSection(&GetAppCriticalSection().m_sec);
                return 0;
            },
            nullptr, 0, nullptr);
        WaitForSingleObject(probe, INFINITE);
        DWORD code = 0;
        GetExitCodeThread(probe, &code);
        CloseHandle(probe);
        m_lockedThroughout = m_lockedThroughout && code == 1;
    }

    std::vector<std::wstring> m_formats;
};

// Replaces one single-list operation to show FireAll dispatches through the
// virtual table.
class CMutedFilterManager : public CSettingManager
{
public:
    void FireFilterChanged(void*) override {}
};

}  // namespace

TEST(CSettingManager, FireAllFiresTheFiveListsInOrder)
{
    std::vector<CallRecord> calls;
    CSettingManager manager;
    EXPECT_EQ(CSettingManager::Get(), &manager);
    // Listeners are added from list 5 down to list 1, so the ascending order checked below cannot
    // come from the order of registration.
    for (int list = 5; list >= 1; --list) {
        Lists(manager, list)->Add(std::make_shared<CRecordingListener>(calls, list * 10));
        Lists(manager, list)->Add(std::make_shared<CRecordingListener>(calls, list * 10 + 1));
    }
    int argument = 0;
    manager.FireAll(&argument);

    // Stops the test on a wrong count, before the loop relies on ten entries.
    ASSERT_EQ(calls.size(), 10u);
    for (size_t i = 0; i < calls.size(); ++i) {
        SCOPED_TRACE(i);
        // Two listeners per list give 10, 11, 20, 21 and so on. For i = 5, 5 / 2 + 1 is 3 and 5 %
        // 2 is 1, giving 31, the second listener of list 3.
        EXPECT_EQ(calls[i].list, int((i / 2 + 1) * 10 + i % 2));
        EXPECT_EQ(calls[i].sender, &manager);
        EXPECT_EQ(calls[i].argument, &argument);
    }
}

TEST(CSettingManager, EachOperationFiresItsOwnList)
{
    std::vector<CallRecord> calls;
    CSettingManager manager;
    AddOneRecorderEach(manager, calls);

    manager.FireList1(nullptr);
    manager.FireLayoutChanged(nullptr);
    manager.FireFilterChanged(nullptr);
    manager.FireFileFilterChanged(nullptr);
    manager.FireLoupeChanged(nullptr);
    ASSERT_EQ(calls.size(), 5u);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(calls[i].list, i + 1);
}

TEST(CSettingManager, FireAllCallsTheOverriddenOperations)
{
    std::vector<CallRecord> calls;
    CMutedFilterManager manager;
    AddOneRecorderEach(manager, calls);
    manager.FireAll(nullptr);
    ASSERT_EQ(calls.size(), 4u);
    // With list 3 muted the records are 1, 2, 4, 5, so index 2 holds list 4.
    EXPECT_EQ(calls[2].list, 4);
}

TEST(CSettingManager, IsReachableOnlyWhileItLives)
{
    {
        CSettingManager manager;
        EXPECT_EQ(CSettingManager::Get(), &manager);
    }
    EXPECT_EQ(CSettingManager::Get(), nullptr);
}

TEST(CSettingManager, RebuildsTheFactoryListWholeUnderTheLock)
{
    CSettingManager manager;
    CFakeFactories factories({L"7z", L"Rar"});
    manager.RebuildArchiverFactories(factories, L"^cover");
    const std::vector<std::wstring> expected{L"Link", L"Zip", L"7z", L"Rar", L"Dir"};
    EXPECT_EQ(factories.m_names, expected);
    EXPECT_EQ(factories.m_linkText, L"^cover");

    // Reusing the same registry shows that a rebuild clears first; otherwise the names would add
    // up to ten.
    manager.RebuildArchiverFactories(factories, L"^title");
    EXPECT_EQ(factories.m_names, expected);
    EXPECT_EQ(factories.m_linkText, L"^title");
    EXPECT_TRUE(factories.m_lockedThroughout);

    CFakeFactories noLibrary({});
    manager.RebuildArchiverFactories(noLibrary, L"");
    EXPECT_EQ(noLibrary.m_names, (std::vector<std::wstring>{L"Link", L"Zip", L"Dir"}));
}

TEST(CSettingManager, AFailedRebuildKeepsWhatWasAddedAndReleasesTheLock)
{
    CSettingManager manager;
    CFakeFactories factories({L"7z"});
    factories.m_failOnZip = true;
    EXPECT_THROW(manager.RebuildArchiverFactories(factories, L""), std::runtime_error);
    EXPECT_EQ(factories.m_names, (std::vector<std::wstring>{L"Link", L"Zip"}));

    factories.m_failOnZip = false;
    factories.m_lockedThroughout = true;
    // Takes the lock on another thread, since this one could re-enter a lock it still held and
    // would notice nothing.
    const HANDLE probe = CreateThread(
        nullptr, 0,
        [](void*) -> DWORD {
            const CNamedLock lock(&GetAppCriticalSection());
            return 0;
        },
        nullptr, 0, nullptr);
    // The wait is limited to ten seconds so that a lock left held is reported as a failure instead
    // of hanging the run here.
    EXPECT_EQ(WaitForSingleObject(probe, 10000), WAIT_OBJECT_0);
    CloseHandle(probe);
}
