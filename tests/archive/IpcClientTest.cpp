/*
 * Drives plug-in calls through a channel into a separate server process and checks what callers
 * see when that process stops, dies, stays silent or shows no window. The fixture writes scripted
 * plug-ins to a temporary folder and loads them over the channel a test made. The tests then
 * compare process ids, the channel's start count and the error id a failing call throws. Stop ends
 * the server but not the channel, so the next request starts a new server.
 */
#include "PlugInTestSupport.h"
#include "resources/strings/archive.h"

#include "archive/SusiePlugInClient.h"
#include "foundation/ErrorGuard.h"
#include "support/HangDeadline.h"
#include "support/ThrownId.h"

#include <gtest/gtest.h>

#include <thread>

using namespace archive_test;
using fvt_test::ThrownId;

namespace {

// Four letters plus zeros make exactly kSusieHeaderSize bytes, so code that reads a whole header
// stays inside the string.
const std::string kAccepted = "TSTP" + std::string(kSusieHeaderSize - 4, '\0');
const BYTE* AcceptedHeader()
{
    return reinterpret_cast<const BYTE*>(kAccepted.data());
}

class IpcClient : public testing::Test
{
protected:
    // The counter gives each plug-in a file of its own, p0.spi, p1.spi and so on, so that two
    // loaded in one test differ by path.
    std::shared_ptr<CSusiePlugInClient> Load(const std::shared_ptr<CIpcClient>& channel, const std::string& extra = {})
    {
        auto plugIn = std::make_shared<CSusiePlugInClient>(channel);
        plugIn->Load(m_dir.WriteFile(L"p" + std::to_wstring(m_count++) + L".spi", ImagePlugInScript(extra)));
        return plugIn;
    }

    fvt_test::CTempDir m_dir;
    int m_count = 0;
};

TEST_F(IpcClient, ThreadsAtOnceShareOneServerStart)
{
    auto channel = MakeChannel();
    auto plugIn = std::make_shared<CSusiePlugInClient>(channel);
    const std::wstring path = m_dir.WriteFile(L"a.spi", ImagePlugInScript());
    std::vector<std::thread> threads;
    std::atomic<int> accepted{0};
    // The first request of each thread finds no server yet.
    plugIn->Load(path);
    channel->Stop();
    ASSERT_TRUE(WaitForProcessEnd(channel->GetServerProcessId(), 30000));
    for (int i = 0; i < 8; ++i) {
        // An exception that leaves a thread function ends the whole program, so errors are
        // captured and show up as a count below 8.
        threads.emplace_back([plugIn, &accepted] {
            CSimpleErr err;
            InvokeCapturingError(err, [&] {
                if (plugIn->IsSupported("x.tstp", AcceptedHeader()))
                    ++accepted;
            });
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(accepted, 8);
    // One start came from Load and one is shared by the eight threads; a restart for each thread
    // would make 9.
    EXPECT_EQ(channel->GetStartCount(), 2u);
}

TEST_F(IpcClient, AClosedServerIsStartedAgainWithItsPlugInsLoadedAgain)
{
    auto channel = MakeChannel();
    // Only this plug-in has the text for info 4, so the answer below shows that the request
    // reached the right one.
    auto first = Load(channel, "info 4 *.first\n");
    auto second = Load(channel);
    const DWORD oldServer = channel->GetServerProcessId();
    channel->Stop();
    ASSERT_TRUE(WaitForProcessEnd(oldServer, 30000));
    // The ids of the old start would name other plug-ins in the new server.
    EXPECT_TRUE(second->IsSupported("x.tstp", AcceptedHeader()));
    // The call through second has already restarted the server; first must be found there without
    // a third start.
    EXPECT_EQ(first->GetInfoText(4), L"*.first");
    EXPECT_EQ(channel->GetStartCount(), 2u);
    EXPECT_NE(channel->GetServerProcessId(), oldServer);
}

TEST_F(IpcClient, RefusalDeathAndSilenceFailTheRequest)
{
    // A call waits ten minutes for its answer: a death missed would hang
    // the call past the deadline below.
    auto channel = MakeChannel(30000, 600000);
    auto refusing = Load(channel, "fault answer1");
    auto dying = Load(channel, "fault die");
    const std::string file = MakePalettePicture(1).Encode();
    const auto* bytes = reinterpret_cast<const BYTE*>(file.data());
    std::shared_ptr<CDib> dib;
    EXPECT_EQ(ThrownId([&] { refusing->GetPictureDib(dib, bytes, static_cast<UINT32>(file.size())); }),
              IDS_FAILED_CALL_SERVER_FUNCTION);

    // Death is noticed at once, long before the time limit.
    const DWORD server = channel->GetServerProcessId();
    {
        const fvt_test::CHangDeadline deadline(120000);
        EXPECT_EQ(ThrownId([&] { dying->GetPictureDib(dib, bytes, static_cast<UINT32>(file.size())); }),
                  IDS_FAILED_CALL_SERVER_FUNCTION);
    }
    EXPECT_TRUE(WaitForProcessEnd(server, 30000));

    // The answer limit drops to 1500 ms only now: earlier, a timeout could have passed for a death
    // noticed at once.
    channel->SetTimeLimits(CIpcTimeLimits{30000, 1500});
    auto silent = Load(channel, "fault silent");
    const DWORD silentServer = channel->GetServerProcessId();
    EXPECT_EQ(ThrownId([&] { silent->GetPictureDib(dib, bytes, static_cast<UINT32>(file.size())); }),
              IDS_FAILED_CALL_SERVER_FUNCTION);
    // A server out of time is ended, not left to write into this process.
    EXPECT_EQ(RunningServers().count(silentServer), 0u);
}

TEST_F(IpcClient, AServerWithoutAWindowFailsTheSearchAndIsNotLeftRunning)
{
    {
        CServerStartMode mode(L"no-window");
        auto channel = MakeChannel(1500, 30000);
        // Servers that ran before the search are no concern of this test; only one that is new
        // afterwards counts as left behind.
        const std::set<DWORD> before = RunningServers();
        EXPECT_EQ(ThrownId([&] { channel->GetServer(); }), IDS_FAILED_FIND_SERVER_WINDOW);
        for (DWORD server : RunningServers())
            EXPECT_TRUE(before.count(server)) << "server " << server << " left running";
        EXPECT_EQ(channel->GetServerProcessId(), 0u);
        EXPECT_EQ(channel->GetStartCount(), 1u);
    }
    {
        // One that ends before showing a window fails the search at once,
        // not after the ten minutes the search may take.
        CServerStartMode mode(L"exit");
        auto channel = MakeChannel(600000, 30000);
        const fvt_test::CHangDeadline deadline(120000);
        EXPECT_EQ(ThrownId([&] { channel->GetServer(); }), IDS_FAILED_FIND_SERVER_WINDOW);
    }
    {
        CServerStartMode mode(L"late:700");
        auto channel = MakeChannel();
        EXPECT_TRUE(channel->EnsureServer());
    }
}

TEST_F(IpcClient, NoChannelAndNoProcessWithoutTheServerFile)
{
    CCollectingSink sink;
    EXPECT_EQ(CreateIpcClient(&sink, m_dir.Path().wstring()), nullptr);
    EXPECT_EQ(sink.m_ids, std::vector<UINT>{IDS_PATH_NOT_FOUND});
    // The default lookup on the next line does find a path, so the empty answer here comes from
    // the folder given.
    EXPECT_TRUE(GetPlugInServerPath(nullptr, m_dir.Path().wstring()).empty());
    EXPECT_NE(GetPlugInServerPath(nullptr).find(L"Vantorel.exe"), std::wstring::npos);
}

TEST_F(IpcClient, ReleasingTheLastOwnerEndsTheServer)
{
    auto channel = MakeChannel();
    auto plugIn = Load(channel);
    const DWORD server = channel->GetServerProcessId();
    auto other = MakeChannel();
    // Two separate channels count as the same server; another program file with the same arguments
    // does not.
    EXPECT_TRUE(channel->IsSameServer(*other));
    EXPECT_TRUE(other->IsSameServer(*channel));
    EXPECT_FALSE(CIpcClient(L"x.exe", channel->GetArguments()).IsSameServer(*channel));
    // The plug-in still shares the channel, so the server must outlive this reset and end only
    // with the next one.
    channel.reset();
    EXPECT_EQ(RunningServers().count(server), 1u);
    plugIn.reset();
    EXPECT_TRUE(WaitForProcessEnd(server, 30000));
}

}  // namespace
