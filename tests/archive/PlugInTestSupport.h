#pragma once

#include "archive/IpcClient.h"
#include "foundation/Exception.h"
#include "imaging/SusiePlugIn.h"
#include "support/TempDir.h"

#include <windows.h>
#include <wincodec.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace archive_test {

// The script of an image plug-in of the stand-in server ("00IN", accepting
// raw test pictures), with extra lines appended.
std::string ImagePlugInScript(const std::string& extra = {});

// Sets how the stand-in server starts (FOTIVA_TEST_SERVER_START) while the
// object lives.
class CServerStartMode
{
public:
    explicit CServerStartMode(const wchar_t* mode) { ::SetEnvironmentVariableW(kName, mode); }
    ~CServerStartMode() { ::SetEnvironmentVariableW(kName, nullptr); }
    CServerStartMode(const CServerStartMode&) = delete;
    CServerStartMode& operator=(const CServerStartMode&) = delete;

private:
    static constexpr wchar_t kName[] = L"FOTIVA_TEST_SERVER_START";
};

// The imaging factory the frame loader needs, for one test.
class CImagingFactoryScope
{
public:
    CImagingFactoryScope();
    ~CImagingFactoryScope();
    CImagingFactoryScope(const CImagingFactoryScope&) = delete;
    CImagingFactoryScope& operator=(const CImagingFactoryScope&) = delete;
};

// A channel to the stand-in server beside the test program.
std::shared_ptr<CIpcClient> MakeChannel(DWORD windowMs = 30000, DWORD callMs = 30000);

// The stand-in servers this process started that are still running.
std::set<DWORD> RunningServers();
// True when the process has ended (or is gone) within the deadline.
bool WaitForProcessEnd(DWORD processId, DWORD milliseconds);
// Handles the stand-in server holds, as it reports them through a plug-in.
DWORD ServerHandleCount(CSusiePlugIn& plugIn);

// Collects what a registry or channel reports.
class CCollectingSink : public CErrorSink
{
public:
    void ReportError(const CSimpleErr& err) override { m_ids.push_back(err.m_id); }

    std::vector<UINT> m_ids;
};

// A picture in the stand-in server's raw form: the header fields, the table
// or masks and the stored rows, and the colour every pixel must come out as
// (BGRA, rows top first).
struct RawPicture
{
    int width = 0;
    int height = 0;
    int bitCount = 0;
    DWORD compression = BI_RGB;
    std::vector<UINT32> table;
    std::vector<BYTE> rows;
    std::vector<UINT32> expected;

    std::string Encode() const;
};

// Textured pictures: colour (x + 2y) of a small palette at each pixel, 5 x 3
// so rows end inside a byte and are padded.
RawPicture MakePalettePicture(int bitCount, bool topDown = false);
RawPicture MakeTrueColorPicture(int bitCount, bool topDown = false);

// Loads the source as RGBA pixels (the frame loader) and checks each against
// the picture's expected colours.
void ExpectPixels(IWICBitmapSource* source, const RawPicture& picture);

}  // namespace archive_test
