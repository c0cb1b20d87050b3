/*
 * Tests loading a configuration file when the user may be asked about a failure: missing and
 * readable files go through silently, while for a damaged one the user's answer becomes the
 * result. The loader and the message object are passed in, so the tests combine a real or a
 * failing loader with a recorder of questions, on files in a temporary folder.
 */
#include "app/CommandLoadConfig.h"

#include "document/Database.h"
#include "document/DatabaseFile.h"
#include "support/TempDir.h"
#include "uikit/messages/Msg.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// Answers the damaged-file question as told and remembers each question.
class CConfigQuestions : public ::CMsg
{
public:
    // Takes the place of the real question and logs it before answering, so a test can tell a
    // question answered yes from one that was not asked.
    bool ConfirmContinueAfterConfigError(const std::wstring& path, const CSimpleErr& err) override
    {
        m_asked.push_back(path);
        m_errors.push_back(err.m_id);
        return m_answer;
    }

    bool m_answer = true;
    std::vector<std::wstring> m_asked;
    std::vector<UINT> m_errors;
};

// A loader that fails with something other than the system's error.
class CBrokenLoader : public CSerializerBase
{
public:
    std::string GetMagic() const override { return "broken"; }
    void Load(const std::wstring&) override { throw std::runtime_error("not a CException"); }
    void Save(const std::wstring&) override {}
};

}  // namespace

TEST(CommandLoadConfig, MissingFileGoesOnWithoutAsking)
{
    fvt_test::CTempDir dir;
    fvt::CDatabase database;
    fvt::CSerializer loader(database);
    CConfigQuestions msg;
    CCommandLoadConfig command(&msg, loader, dir / L"db.dat");
    EXPECT_TRUE(command.Load());
    // A question answered with the default yes would also make Load return true; the empty log is
    // what rules that out.
    EXPECT_TRUE(msg.m_asked.empty());
}

TEST(CommandLoadConfig, ReadableFileLoadsWithoutAsking)
{
    fvt_test::CTempDir dir;
    fvt::CDatabase database;
    fvt::CSerializer saver(database);
    saver.Save(dir / L"db.dat");
    fvt::CSerializer loader(database);
    CConfigQuestions msg;
    EXPECT_TRUE(CCommandLoadConfig(&msg, loader, dir / L"db.dat").Load());
    EXPECT_TRUE(msg.m_asked.empty());
}

TEST(CommandLoadConfig, DamagedFileAsksOnceAndTheAnswerDecides)
{
    fvt_test::CTempDir dir;
    const std::wstring path = dir.WriteFile(L"db.dat", "not a database at all");
    // Each answer gets a fresh database, loader and recorder, so the log holds the questions of
    // one pass.
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        fvt::CDatabase database;
        fvt::CSerializer loader(database);
        CConfigQuestions msg;
        msg.m_answer = answer;
        EXPECT_EQ(CCommandLoadConfig(&msg, loader, path).Load(), answer);
        EXPECT_EQ(msg.m_asked, std::vector<std::wstring>{path});
        ASSERT_EQ(msg.m_errors.size(), 1u);
        // Which error the loader reports is left open; the question just has to carry one.
        EXPECT_NE(msg.m_errors[0], 0u);
    }
}

TEST(CommandLoadConfig, OtherExceptionsPassThrough)
{
    fvt_test::CTempDir dir;
    // The file exists, so this case cannot pass as the missing-file one.
    const std::wstring path = dir.WriteFile(L"db.dat", "x");
    CBrokenLoader loader;
    CConfigQuestions msg;
    CCommandLoadConfig command(&msg, loader, path);
    EXPECT_THROW(command.Load(), std::runtime_error);
    EXPECT_TRUE(msg.m_asked.empty());
}
