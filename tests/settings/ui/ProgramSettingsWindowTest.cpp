/*
 * Operates the settings window against a test database and a login ini file and checks what
 * opening it and using its controls leave behind. The fixture inserts one admin_company row for
 * its client, and a test that needs another login or mode changes the session before it builds the
 * window. Controls are looked up by object name, and results are read back from the table, the ini
 * file, the session, the SMS module and the recorded messages.
 */
#include "settings/ui/ProgramSettingsWindow.h"

#include "core/LoginIni.h"
#include "sms/SmsSender.h"
#include "support/Find.h"
#include "support/TestDatabase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

class ProgramSettingsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.loadSchemaFile(u"dornsystem.sql"_s);
        n = t.createClientDatabase();
        t.session.Connection = &t.db;
        t.session.RecentMonths = {u"26-01"_s, u"25-12"_s, u"25-11"_s};
        t.session.TransferMode = u"1"_s;
        t.session.FixedGridColumns = 3;
        t.session.MonthDivide = true;
        t.session.MonthMax = 3;
        // A KFTC client with the card channel, automatic making on for KFTC.
        t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, cms_set, account_title, sendphone, sendname, "
                        u"settle_div, kftc_auto_use, kftc_autofileflags, kftc_autoday, kftc_autoopt, credit_auto_use, "
                        u"credit_autoday) VALUES (?, ?, '200000000000000', '벨토회비', '02-1600-0000', '벨토', '0001', "
                        u"'Y', 'NY', '[3],[0],[0],[0],[0]', 'Y', 'Y', '[7],[0],[0],[0],[0]')"_s,
                        {n, QString(u"psw"_s + n)});
        // Comes after the insert so that the row with sendname and sendphone is in place when the
        // sender is loaded.
        m_sms.LoadSmsSender();
    }
    void TearDown() override { t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {n}); }
    // The column text goes into the statement as it is, which lets a test pass an expression such
    // as CONCAT_WS; only the client number is bound, so pass fixed text here.
    QString stored(const QString& column)
    {
        return t.db.QueryValue(u"SELECT "_s + column + u" FROM dornsystem.admin_company WHERE inx = ?"_s, {n})
            .toString();
    }
    // A file that cannot be opened reads as an empty text, so a check that a key is absent also
    // holds before the file exists.
    QString iniText()
    {
        QFile f(t.ctx.loginIni().path());
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    // Declared before m_sms because members are built in this order and m_sms is constructed from
    // t.ctx.
    test::TestDatabase t;
    sms::SmsModule m_sms{t.ctx};
    QString n;
};

TEST_F(ProgramSettingsWindowTest, OpeningShowsTheSettingsAndWritesOnlyTheFrozenColumns)
{
    // Four columns become one string for a single comparison. CONCAT_WS skips NULL, so a NULL
    // turned into a value would make the string longer.
    const QString before = stored(u"CONCAT_WS('|', cms_set, monthdivide, vir_prgcre, kftc_autoday)"_s);
    settings::ProgramSettingsWindow w(t.ctx, &m_sms);
    EXPECT_EQ(stored(u"CONCAT_WS('|', cms_set, monthdivide, vir_prgcre, kftc_autoday)"_s), before);
    EXPECT_TRUE(iniText().contains(u"FIXINGCOL=3"_s)) << iniText().toStdString();
    EXPECT_EQ(find<QComboBox>(w, u"Combo3_0"_s)->currentIndex(), 2);
    EXPECT_EQ(find<QLineEdit>(w, u"inidta_3"_s)->text(), u"벨토"_s);
    EXPECT_EQ(find<QLineEdit>(w, u"inidta_4"_s)->text(), u"02-1600-0000"_s);
    EXPECT_EQ(find<QLineEdit>(w, u"mx_max"_s)->text(), u"3"_s);
    EXPECT_TRUE(find<QRadioButton>(w, u"Option1_0"_s)->isChecked());
    EXPECT_FALSE(find<QRadioButton>(w, u"Option1_0"_s)->isEnabled()) << "the month is chosen in support mode";
    EXPECT_FALSE(find<QCheckBox>(w, u"Check1_7"_s)->isEnabled());
    // The KFTC days are shown; the service box is open to the card service.
    EXPECT_EQ(find<QComboBox>(w, u"Combo10"_s)->currentIndex(), 2);
    EXPECT_TRUE(find<QComboBox>(w, u"Combo10"_s)->isEnabled());
    // The first bracket of kftc_autoday holds 3 and that of credit_autoday holds 7, so this value
    // also proves which service is shown.
    EXPECT_EQ(find<QComboBox>(w, u"outDay_0"_s)->currentText(), u"3"_s);
    EXPECT_EQ(find<QComboBox>(w, u"Combo6"_s)->currentIndex(), 2);
    EXPECT_TRUE(find<QPushButton>(w, u"scrBTN_4"_s)->isEnabled());
    EXPECT_TRUE(t.messages.entries().isEmpty());
}

TEST_F(ProgramSettingsWindowTest, PartialWithdrawalOfTheUnpaidCannotGoWithCombinedBilling)
{
    settings::ProgramSettingsWindow w(t.ctx, &m_sms);
    auto* withdrawal = find<QComboBox>(w, u"Combo4_0"_s);
    // setCurrentIndex emits the index change signal but not activated, so the window must react to
    // the change itself. With cms_set starting with 2 the pick is refused: a message appears, the
    // box returns to 0 and the column stays.
    withdrawal->setCurrentIndex(2);
    EXPECT_EQ(t.messages.lastText(), u"정기+미납분을 합산청구하는경우 미납분만 부분출금 하실 수 없습니다."_s);
    EXPECT_EQ(withdrawal->currentIndex(), 0);
    EXPECT_EQ(stored(u"cms_set"_s), u"200000000000000"_s);
    // An allowed choice is written at once, without a save button. It changes the second character
    // only, so 2000... becomes 2100...
    find<QComboBox>(w, u"Combo3_1"_s)->setCurrentIndex(1);
    EXPECT_EQ(stored(u"cms_set"_s), u"210000000000000"_s);
}

TEST_F(ProgramSettingsWindowTest, ThePreviousMonthInSupportModeTurnsTheAutomaticSalesOff)
{
    // Without support mode the month buttons are disabled, and click() on a disabled button does
    // nothing.
    t.session.SupportMode = true;
    settings::ProgramSettingsWindow w(t.ctx, &m_sms);
    auto* autoSales = find<QComboBox>(w, u"Combo5"_s);
    EXPECT_TRUE(autoSales->isEnabled());
    find<QRadioButton>(w, u"Option1_1"_s)->click();
    // mid counts from zero, so this is the seventh character: 200000000000000 turns into
    // 200000100000000. The same click also writes monthdivide, so the choice is kept in two
    // columns that must agree.
    EXPECT_EQ(stored(u"cms_set"_s).mid(6, 1), u"1"_s);
    EXPECT_EQ(stored(u"monthdivide"_s), u"N"_s);
    EXPECT_EQ(autoSales->currentIndex(), 1);
    EXPECT_FALSE(autoSales->isEnabled());
    find<QRadioButton>(w, u"Option1_0"_s)->click();
    EXPECT_TRUE(autoSales->isEnabled());
    EXPECT_EQ(stored(u"monthdivide"_s), u"Y"_s);
}

TEST_F(ProgramSettingsWindowTest, MonthLimitAndSenderName)
{
    settings::ProgramSettingsWindow w(t.ctx, &m_sms);
    auto* limit = find<QLineEdit>(w, u"mx_max"_s);
    limit->setText(u"abc"_s);
    find<QPushButton>(w, u"scrBTN_5"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"개월수를 잘못 입력하셨습니다."_s);
    EXPECT_EQ(limit->text(), u"0"_s);
    EXPECT_EQ(stored(u"month_max"_s), u"0"_s) << "the column default: nothing written";
    limit->setText(u"12"_s);
    find<QPushButton>(w, u"scrBTN_5"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"정상 적용 하였습니다."_s);
    EXPECT_EQ(stored(u"month_max"_s), u"12"_s);

    // Double quotes are dropped on saving, in the module and in the column alike, but the box
    // keeps what was typed.
    find<QLineEdit>(w, u"inidta_3"_s)->setText(u"새 \"이름\""_s);
    find<QPushButton>(w, u"scrBTN_3"_s)->click();
    EXPECT_EQ(m_sms.SmsSenderName, u"새 이름"_s);
    EXPECT_EQ(stored(u"sendname"_s), u"새 이름"_s);
    EXPECT_EQ(find<QLineEdit>(w, u"inidta_3"_s)->text(), u"새 \"이름\""_s);

    // A pasted name longer than its column stops at the column's 40 characters
    // instead of ending the program at the save.
    find<QLineEdit>(w, u"inidta_3"_s)->setText(QString(10000, u'가'));
    find<QPushButton>(w, u"scrBTN_3"_s)->click();
    EXPECT_EQ(stored(u"sendname"_s), QString(40, u'가'));
}

TEST_F(ProgramSettingsWindowTest, TheOtherInstitutionsServiceIsRefusedAndTheDaysApply)
{
    settings::ProgramSettingsWindow w(t.ctx, &m_sms);
    auto* service = find<QComboBox>(w, u"Combo10"_s);
    // Index 0 is refused and the box falls back to 2, the service shown before, with its days
    // untouched.
    service->setCurrentIndex(0);
    EXPECT_EQ(t.messages.lastText(), u"타 기관 서비스는 선택할 수 없습니다."_s);
    EXPECT_EQ(service->currentIndex(), 2);
    EXPECT_EQ(find<QComboBox>(w, u"outDay_0"_s)->currentText(), u"3"_s);

    service->setCurrentIndex(1);
    EXPECT_EQ(find<QComboBox>(w, u"outDay_0"_s)->currentText(), u"7"_s);
    // The second and the last 5 repeat the first and are saved as 0, and so is the unchosen
    // fourth. 10 stays in the third place, so gaps are kept and not closed up.
    const char* days[] = {"5", "5", "10", "선택", "5"};
    for (int i = 0; i < 5; ++i)
        find<QComboBox>(w, u"outDay_"_s + QString::number(i))->setCurrentText(QString::fromUtf8(days[i]));
    find<QRadioButton>(w, u"AutoOpt_1"_s)->setChecked(true);
    find<QPushButton>(w, u"scrBTN_4"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"신용카드결제 자동출금 설정을 정상 적용 하였습니다."_s);
    // The KFTC days are read as well to prove that saving one service leaves the other's column
    // unchanged.
    EXPECT_EQ(stored(u"CONCAT_WS('|', credit_autoday, credit_autoopt, kftc_autoday)"_s),
              u"[5],[0],[10],[0],[0]|N|[3],[0],[0],[0],[0]"_s);
    EXPECT_EQ(find<QComboBox>(w, u"outDay_1"_s)->currentText(), u"선택"_s);
    EXPECT_EQ(find<QComboBox>(w, u"outDay_4"_s)->currentText(), u"선택"_s);
}

TEST_F(ProgramSettingsWindowTest, ABranchInSupportModeKeepsToItsOwnControls)
{
    // With a branch set, support mode no longer opens the month buttons, unlike in the support
    // mode test without a branch.
    t.session.BranchIndex = 1;
    t.session.SupportMode = true;
    settings::ProgramSettingsWindow w(t.ctx, &m_sms);
    for (const QString& name : {u"Check1_0"_s, u"Check1_2"_s, u"Check1_3"_s, u"Check1_5"_s})
        EXPECT_FALSE(find<QCheckBox>(w, name)->isEnabled()) << name.toStdString();
    for (const QString& name : {u"Combo3_0"_s, u"Combo4_2"_s, u"Combo7"_s, u"Combo8"_s})
        EXPECT_FALSE(find<QComboBox>(w, name)->isEnabled()) << name.toStdString();
    EXPECT_FALSE(find<QRadioButton>(w, u"Option1_0"_s)->isEnabled());
    for (const QString& name : {u"Check1_1"_s, u"Check1_4"_s, u"Check1_6"_s, u"Check1_8"_s})
        EXPECT_TRUE(find<QCheckBox>(w, name)->isEnabled()) << name.toStdString();
    EXPECT_TRUE(find<QComboBox>(w, u"Combo5"_s)->isEnabled());

    find<QCheckBox>(w, u"Check1_6"_s)->click();
    // The last character is stored inverted: 0 means ticked, 1 means not. The expected value
    // follows the box's state after the click, so the starting state does not matter.
    EXPECT_EQ(stored(u"cms_set"_s).mid(14, 1), find<QCheckBox>(w, u"Check1_6"_s)->isChecked() ? u"0"_s : u"1"_s);
    find<QCheckBox>(w, u"Check1_1"_s)->click();
    EXPECT_EQ(t.ctx.loginIni().read(core::LoginIniKeys::AutoLogin),
              find<QCheckBox>(w, u"Check1_1"_s)->isChecked() ? u"YES"_s : u"NO"_s);
}

TEST_F(ProgramSettingsWindowTest, FoldersSaveWhatWasPicked)
{
    t.session.LoginId = u"folders"_s;
    t.session.ExcelFolder = QDir(t.folder).filePath(u"excel"_s);
    t.session.CmsProFolder = QDir(t.folder).filePath(u"cmspro"_s);
    settings::ProgramSettingsWindow w(t.ctx, &m_sms);
    // The Excel folder already set: nothing is written.
    t.fileDialogs.answer(t.session.ExcelFolder);
    find<QPushButton>(w, u"scrBTN_0"_s)->click();
    EXPECT_FALSE(iniText().contains(u"EXCEL="_s));
    EXPECT_EQ(t.fileDialogs.requests.last().folder, t.session.ExcelFolder + u"/"_s) << "the pick starts at the box";
    // A new backup folder gets its tree.
    const QString backup = QDir(t.folder).filePath(u"back"_s);
    t.fileDialogs.answer(backup);
    find<QPushButton>(w, u"scrBTN_1"_s)->click();
    EXPECT_EQ(t.session.BackupFolder, backup);
    EXPECT_TRUE(QFileInfo(backup + u"/folders/EI13"_s).isDir());
    // A cancelled DIRUve2 pick writes the box's text again.
    t.fileDialogs.cancel();
    find<QPushButton>(w, u"scrBTN_2"_s)->click();
    // Unlike the Excel pick above, this write happens although the value has not changed. The raw
    // text check proves that the key itself is in the file.
    EXPECT_EQ(t.ctx.loginIni().read(core::LoginIniKeys::CmsPro), t.session.CmsProFolder);
    EXPECT_TRUE(iniText().contains(u"CMSPRO="_s));
}

TEST_F(ProgramSettingsWindowTest, TheSmsPanelOpensAndClosesOnAClick)
{
    settings::ProgramSettingsWindow w(t.ctx, &m_sms);
    w.resize(900, 700);
    // isVisible is false for a child of a window that is not shown, so the opening check needs
    // this line.
    w.show();
    auto* panel = find<QWidget>(w, u"Pic_Info_smsSet"_s);
    EXPECT_FALSE(panel->isVisible());
    // Both click targets are labels, which have no click() method, so mouse events are sent
    // instead.
    QTest::mouseClick(find<QLabel>(w, u"Btn_SMS_PI"_s), Qt::LeftButton);
    EXPECT_TRUE(panel->isVisible());
    QTest::mouseClick(find<QLabel>(w, u"Lbl_PI_Close"_s), Qt::LeftButton);
    EXPECT_FALSE(panel->isVisible());
}

} // namespace
