/*
 * Builds the real main window for a head office, a branch and an agency in turn, clicks its
 * transfer button and checks whether a program start or a refusal message was recorded. SetUp
 * stores a company row and creates the client program's file, and the session points at both. Each
 * case clears the recorders and sets the branch and agency numbers before its window is made.
 */
#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "mainwin/ui/FilePanel.h"
#include "mainwin/ui/LeftPanel.h"
#include "mainwin/ui/MainWindow.h"
#include "app/CompositionRoot.h"
#include "support/MessageRecorder.h"
#include "support/StartRecorder.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// The file panel's "파일 송수신" in the main window the program makes: the
// transfer program comes from the shared subsystem through the composition
// root. The company's KFTC link mode "0" starts KFTC's client program.
class TransferButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        m_inx = test::TestDatabase::uniqueClientNumber();
        // Clears a row that an earlier run may have left under this number, so the insert starts
        // from nothing.
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {m_inx});
        t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, CMSPRO_abled, add_info6) "
                        u"VALUES (?, ?, '0', 'pw')"_s,
                        {m_inx, QString(u"xfer"_s + QString::number(m_inx))});
        core::SessionState& s = t.session;
        s.CompanyIndex = m_inx;
        s.CompanyStatus = u"1"_s;
        s.TransferMode = u"1"_s;
        s.LoginId = u"kimcms"_s;
        s.OrgCode = u"9912345678"_s;
        s.CmsProFolder = platform::joinPath(test::tempFolder(), u"diruve2"_s);
        ASSERT_TRUE(QDir().mkpath(s.CmsProFolder));
        // Opening for writing creates an empty file, which is enough because starts are recorded.
        // The file has to exist, since canonicalFilePath() returns an empty string for a missing
        // one and the path comparison would then prove nothing.
        QFile program(clientProgram());
        ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        // Google Test calls TearDown even after a failed assertion in SetUp, so the connection is
        // checked again here.
        if (t.connected())
            t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {m_inx});
    }

    QString clientProgram() const { return platform::joinPath(t.session.CmsProFolder, u"CLOGIN_PRG.exe"_s); }

    // Declaration order matters: root is built from t.ctx and starts refers into t, so t must be
    // constructed first and destroyed last.
    test::TestDatabase t;
    app::CompositionRoot root{t.ctx};
    test::StartRecorder& starts = t.starts;
    int m_inx = 0;
};

} // namespace

TEST_F(TransferButtonTest, AHeadOfficeStartsTheTransferProgramABranchOrAgencyIsRefused)
{
    const QString refused = u"지점/대리점인 경우 송수신프로그램를 실행 할 수 없습니다."_s;
    const struct
    {
        const char* login;
        int branch;
        int agency;
        bool starts;
    } cases[] = {
        {"head office", 0, 0, true},
        {"branch", 3, 0, false},
        {"agency", 3, 7, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.login);
        t.messages.clear();
        starts.starts.clear();
        t.session.BranchIndex = c.branch;
        t.session.AgencyIndex = c.agency;
        std::unique_ptr<QWidget> window(root.makeMainWindow(t.ctx, u"VeltoCMS"_s));
        auto* main = qobject_cast<mainwin::MainWindow*>(window.get());
        ASSERT_NE(main, nullptr);
        main->BuildSubMenu(2);
        QPushButton* transfer = main->leftPanel()->filePanel()->button(5);
        // Confirms that sub menu 2 and button 5 still lead to the transfer button before it is
        // clicked.
        ASSERT_EQ(transfer->text().trimmed(), u"파일 송수신"_s);
        transfer->click();
        QCoreApplication::processEvents();

        if (c.starts) {
            EXPECT_TRUE(t.messages.texts().isEmpty()) << t.messages.lastText().toStdString();
            ASSERT_EQ(starts.starts.size(), 1);
            EXPECT_EQ(QFileInfo(starts.starts[0].program).canonicalFilePath(),
                      QFileInfo(clientProgram()).canonicalFilePath());
            EXPECT_EQ(t.session.KftcLinkMode, u"0"_s) << "read afresh from the company record";
        } else {
            EXPECT_EQ(t.messages.texts(), QStringList{refused});
            EXPECT_TRUE(starts.starts.isEmpty());
        }
    }
}
