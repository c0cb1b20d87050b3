#include "DialogTesting.h"

#include "app/DialogRunners.h"
#include "commands/fixture/PictureTree.h"
#include "commands/fixture/ProgramBed.h"
#include "dialogs/FrameAndFileDialogs.h"
#include "dialogs/PasswordDlg.h"
#include "document/Doc.h"
#include "document/Target.h"
#include "imaging/Img.h"
#include "support/DialogDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

using namespace dialogs_test;

namespace {

// The program's table with the registered runners for one test.
class CRegisteredRunners
{
public:
    CRegisteredRunners() : m_saved(fvt::GetDialogRunners()) { fvt::RegisterFrameAndFileDialogs(fvt::GetDialogRunners()); }
    ~CRegisteredRunners() { fvt::GetDialogRunners() = std::move(m_saved); }
    CRegisteredRunners(const CRegisteredRunners&) = delete;
    CRegisteredRunners& operator=(const CRegisteredRunners&) = delete;

private:
    fvt::CDialogRunners m_saved;
};

}  // namespace

// The loading workers ask through the real frame while its loading dialog
// runs; the prompt opens once and its password decodes the picture.
TEST(PasswordThroughTheFrame, AnEncryptedZipPromptsOnceAndOpensWithTheTypedPassword)
{
    commands_test::CProgramBed bed;
    const CRegisteredRunners registered;
    fvt::PasswordDialogRunner& runner = fvt::GetDialogRunners().password;
    int prompts = 0;
    runner = [&prompts, ask = runner](HWND owner, const std::wstring& path, std::wstring& password) {
        ++prompts;
        return ask(owner, path, password);
    };
    const std::wstring zip = bed.Root() + L"\\locked.zip";
    commands_test::WriteZipOfPictures(zip, 1, L"z", "secret");
    fvt_test::CDialogDriver driver;
    driver.Then(L"Password", [&](HWND dialog) {
        EXPECT_EQ(Text(dialog, CPasswordDlg::kPathId), zip);
        Retype(::GetDlgItem(dialog, CPasswordDlg::kPasswordId), L"secret");
        Press(dialog, IDOK);
    });
    // Started elsewhere: a folder that holds the archive would read it for
    // its thumbnails before the test opens it.
    const std::wstring start = bed.Root() + L"\\start";
    commands_test::MakeFolder(start);
    ASSERT_TRUE(bed.StartAt(start));

    bed.OpenAddress(zip);
    ASSERT_TRUE(bed.WaitFor([&] { return driver.Finished() && !bed.Doc().IsOpening(); }));
    ASSERT_TRUE(bed.WaitViewIdle());
    EXPECT_EQ(bed.ShownNames(), std::vector<std::wstring>{L"z01.png"});

    const fvt::CTargetPtr target = bed.Doc().GetTargets().at(0);
    const std::shared_ptr<CImg> picture = target->GetOriginalFrame(0);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->m_w, 24);
    EXPECT_EQ(prompts, 1);
    EXPECT_TRUE(bed.Msg().m_errors.empty());
}
