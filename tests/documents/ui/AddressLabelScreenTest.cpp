/*
 * Drives the address-label screen from search through sorting to printing, with a recorder in
 * place of the real print program. Each case sets up the session, opens the screen, works its
 * controls by object name and reads back the grid, the messages or the written print file. The
 * session has to be prepared before open(), because the branch lock is already in place when the
 * screen appears. Five members are seeded, two of which lack a usable postal address and so must
 * not turn up in a search.
 */
#include "documents/ui/AddressLabelScreen.h"

#include "platform/Cp949.h"
#include "platform/Paths.h"
#include "platform/ui/FlexGrid.h"
#include "core/LoginIni.h"
#include "support/Files.h"
#include "support/Find.h"
#include "members/search/MemberSeed.h"
#include "print/ui/LabelPrintDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::find;

namespace {

class AddressLabelScreenTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.session.AppFolder = t.folder + u'/';
        t.session.CompanyName = u"벨토상사"_s;
        // The sheet is inserted only if none with that name exists, so running the set-up for each
        // case does not pile up copies. The column name rows is quoted because it is a reserved
        // word in MySQL.
        t.runScript(u"INSERT INTO dornsystem.paper_label (name, pagewidth, pageheight, topmargin, leftmargin, cols, "
                    u"`rows`, width, height, vpitch, hpitch) SELECT 'CL427 (99.1x40)', 210, 297, 8.5, 4.5, 2, 7, "
                    u"99.1, 40, 0, 2.5 FROM DUAL WHERE NOT EXISTS "
                    u"(SELECT 1 FROM dornsystem.paper_label WHERE name LIKE '%CL427%')"_s);
        // key, zip, address, payday, inday, branch
        const struct
        {
            int key;
            const char16_t* zip;
            const char16_t* address;
            int payday;
            int inday;
            int branch;
        } rows[] = {
            {1, u"06236", u"서울 강남구 테헤란로 1", 10, 25, 0}, {2, u"04524", u"서울 중구 세종대로 2", 25, 10, 0},
            {3, u"  ", u"부산 해운대구 3", 25, 25, 0},           {4, u"12345", u" ", 25, 25, 0},
            {5, u"48094", u"부산 수영구 5", 25, 25, 1},
        };
        // Member 3 has a zip code of blanks only and member 4 an address of blanks only, so both
        // count as missing although neither text is empty.
        for (const auto& r : rows) {
            const QString n = QString::number(r.key);
            QVariantMap m;
            m.insert(u"member_inx"_s, r.key);
            m.insert(u"ext_key"_s, QString(u"E-"_s + n));
            m.insert(u"username"_s, QString(u"회원"_s + n));
            m.insert(u"client_company"_s, QString(u"상사"_s + n));
            m.insert(u"zipcode"_s, QString::fromUtf16(r.zip));
            m.insert(u"address"_s, QString::fromUtf16(r.address));
            m.insert(u"addressDetail"_s, QString(u"상세"_s + n));
            // Members 1 and 2 carry 10 and 25 the opposite way round in payday and inday. A search
            // for day 25 that finds member 1 and not member 2 therefore proves that inday is the
            // one compared.
            m.insert(u"payday"_s, r.payday);
            m.insert(u"inday"_s, r.inday);
            m.insert(u"branch_inx"_s, r.branch);
            m.insert(u"remove"_s, u"1"_s);
            m.insert(u"settle_accounts"_s, u"1"_s);
            seed.addMember(m);
        }
    }
    void open()
    {
        screen = std::make_unique<documents::AddressLabelScreen>(t.ctx);
        grid = find<platform::FlexGrid>(*screen, u"MSH1"_s);
    }
    QComboBox* list(int i) { return find<QComboBox>(*screen, u"cbo1_"_s + QString::number(i)); }
    // The payer numbers of the grid, top to bottom.
    QStringList shown()
    {
        QStringList keys;
        // Row 0 is the header, so the payer numbers start at row 1.
        for (int r = 1; r < grid->Rows(); ++r)
            keys.append(grid->TextMatrix(r, 1));
        return keys;
    }

    // Members are destroyed in reverse order, so the screen goes before the database and context
    // it was built on. The grid pointer belongs to the screen and is valid only while that lives.
    test::TestDatabase t;
    test::MemberSeed seed{t};
    std::unique_ptr<documents::AddressLabelScreen> screen;
    platform::FlexGrid* grid = nullptr;
};

TEST_F(AddressLabelScreenTest, ConditionsAndAPostalAddressAlways)
{
    open();
    struct Case
    {
        QString day;  // 이체예정일 entry, empty: 전체
        int field;    // Combo1 position
        QString text; // search text
        QStringList keys;
        QString message;
    };
    const Case cases[] = {
        {u""_s, 0, u""_s, {u"5"_s, u"2"_s, u"1"_s}, u""_s},
        {u"25"_s, 0, u""_s, {u"5"_s, u"1"_s}, u""_s}, // the withdrawal day, not the sales day
        {u""_s, 4, u"중구"_s, {u"2"_s}, u""_s},
        {u""_s, 0, u"3"_s, {}, u""_s}, // no zip code: never listed
        {u""_s, 0, u"12a"_s, {}, u"잘못된 납부자 번호 입니다."_s},
    };
    // One screen serves all the cases, so each pass sets day, field and text anew and clears the
    // messages; otherwise a condition would leak into the next search.
    for (const Case& c : cases) {
        t.messages.clear();
        list(7)->setCurrentIndex(c.day.isEmpty() ? 0 : list(7)->findText(c.day));
        find<QComboBox>(*screen, u"Combo1"_s)->setCurrentIndex(c.field);
        find<QLineEdit>(*screen, u"search"_s)->setText(c.text);
        screen->SearchLabelTargets(false);
        // A payer number that is not numeric is refused with a message and must leave nothing
        // found, not the result of the previous search.
        if (!c.message.isEmpty()) {
            EXPECT_EQ(t.messages.texts(), QStringList{c.message});
            EXPECT_EQ(screen->foundCount(), 0);
            continue;
        }
        EXPECT_EQ(screen->foundCount(), c.keys.size()) << c.text.toStdString();
        if (!c.keys.isEmpty()) {
            EXPECT_EQ(shown(), c.keys) << c.text.toStdString();
        }
    }
    EXPECT_EQ(find<QComboBox>(*screen, u"Combo1"_s)->itemText(4), u"주소"_s);

    // Nothing found: no labels.
    t.messages.clear();
    // Relies on the last case above, which left the found count at 0.
    find<QPushButton>(*screen, u"scrBTN_1"_s)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"인쇄 대상이 없습니다."_s});
}

TEST_F(AddressLabelScreenTest, BranchLoginSeesItsOwnMembersWhateverTheList)
{
    t.session.BranchIndex = 1;
    open();
    EXPECT_FALSE(list(1)->isEnabled());
    // Setting the index from code works even on a disabled list. This gets past the locked control
    // and checks that the search itself keeps to the session's branch.
    list(1)->setCurrentIndex(0); // 전체
    screen->SearchLabelTargets(false);
    EXPECT_EQ(shown(), QStringList{u"5"_s});
}

TEST_F(AddressLabelScreenTest, EachSheetNameStandsInsideThePicturesFrame)
{
    print::LabelPrintDialog dialog(t.ctx, print::LabelCaller::AddressLabels, {});
    dialog.show();
    auto* sheets = find<QComboBox>(dialog, u"Combo1"_s);
    auto* picture = find<QLabel>(dialog, u"Image4"_s);
    for (int i = 0; i < sheets->count(); ++i) {
        sheets->setCurrentIndex(i);
        // Lets the pending layout and paint events run, so the picture has its final size before
        // it is measured.
        QCoreApplication::processEvents();
        // Takes two pixels off each side, so a name that merely touches the frame fails as well.
        const QRect inside = picture->contentsRect().adjusted(2, 2, -2, -2);
        // Measured as the label lays its text out: on one line unless it wraps.
        const QRect text = picture->fontMetrics().boundingRect(
            inside, Qt::AlignCenter | (picture->wordWrap() ? Qt::TextWordWrap : 0), picture->text());
        EXPECT_TRUE(inside.contains(text)) << picture->text().toStdString();
    }
}

TEST_F(AddressLabelScreenTest, SortRenumbersAndLabelsFollowTheShownOrder)
{
    open();
    find<QPushButton>(*screen, u"scrBTN_0"_s)->click();
    ASSERT_EQ(shown(), (QStringList{u"5"_s, u"2"_s, u"1"_s}));
    // The first click sorts the zip codes upwards: 04524, 06236, 48094, which is members 2, 1, 5.
    // The second click on the same column reverses them.
    Q_EMIT grid->headerColumnClicked(7); // 우편번호
    EXPECT_EQ(shown(), (QStringList{u"2"_s, u"1"_s, u"5"_s}));
    Q_EMIT grid->headerColumnClicked(7);
    EXPECT_EQ(shown(), (QStringList{u"5"_s, u"1"_s, u"2"_s}));
    // After sorting, column 0 counts the rows from the top again, so number 1 now stands beside
    // member 5.
    EXPECT_EQ(grid->TextMatrix(1, 0), u"1 "_s);
    EXPECT_EQ(grid->TextMatrix(3, 0), u"3 "_s);
    EXPECT_EQ(grid->TextMatrix(1, 2), u"'E-5"_s);

    t.ctx.loginIni().write(core::LoginIniKeys::LabelCbo1, u"9"_s); // outside the list: the first sheet
    t.ctx.loginIni().write(core::LoginIniKeys::LabelCbo4, u"1"_s);
    // The click below opens a modal dialog and returns only when that closes. The steps inside the
    // dialog are therefore queued first and run from its own event loop.
    QTimer::singleShot(0, screen.get(), [this] {
        auto* dialog = qobject_cast<print::LabelPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(find<QComboBox>(*dialog, u"Combo1"_s)->currentIndex(), 0);
        EXPECT_EQ(find<QLineEdit>(*dialog, u"outtxt_4"_s)->text(), u"2"_s);
        EXPECT_EQ(find<QLineEdit>(*dialog, u"prntxt_1"_s)->text(), u"3"_s);
        // The dialog offers all three found members; lowering the number to 2 must print just the
        // first two rows shown, members 5 and 1, and leave out member 2.
        find<QLineEdit>(*dialog, u"prntxt_1"_s)->setText(u"2"_s);
        find<QComboBox>(*dialog, u"Combo5"_s)->setCurrentIndex(0);
        find<QPushButton>(*dialog, u"scrBTN"_s)->click();
    });
    find<QPushButton>(*screen, u"scrBTN_1"_s)->click();
    ASSERT_EQ(t.starts.starts.size(), 1);
    EXPECT_TRUE(t.starts.starts[0].program.endsWith(u"veltocms-print"_s));
    EXPECT_EQ(t.starts.starts[0].args, QStringList{u"DORNSystem9"_s});
    // The print file is CP949 text with CRLF line ends, so it is decoded before it is split.
    const QStringList lines =
        platform::Cp949::decode(test::readFile(platform::joinPath(t.folder, u"prnlist.prn"_s))).split(u"\r\n"_s);
    ASSERT_GE(lines.size(), 6);
    EXPECT_EQ(lines[1], u"벨토상사"_s);
    // The payer number is padded to ten digits, and the fields are joined by a literal [S].
    EXPECT_EQ(lines[3], u"0000000005[S]회원5[S]부산 수영구 5[S]상세5[S]48094"_s);
    EXPECT_EQ(lines[4], u"0000000001[S]회원1[S]서울 강남구 테헤란로 1[S]상세1[S]06236"_s);
    EXPECT_EQ(lines[5], u"--[NEXT]--"_s);
    // The choice of 9, which lies outside the list, has been replaced by the sheet really used.
    EXPECT_EQ(t.ctx.loginIni().read(core::LoginIniKeys::LabelCbo1), u"0"_s);
    EXPECT_EQ(t.ctx.loginIni().read(core::LoginIniKeys::LabelCbo5), u"0"_s);

    // A print program that cannot start: the writer's message, the dialog stays, the file is kept.
    t.starts.answer = platform::StartResult::Missing;
    // The failed start leaves the dialog open, so the queued steps have to close it through img2;
    // otherwise the click that opened it would not return.
    QTimer::singleShot(0, screen.get(), [this] {
        auto* dialog = qobject_cast<print::LabelPrintDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        find<QPushButton>(*dialog, u"scrBTN"_s)->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_TRUE(t.messages.lastText().startsWith(u"인쇄 프로그램을 시작할 수 없습니다"_s));
        find<QToolButton>(*dialog, u"img2"_s)->click();
    });
    find<QPushButton>(*screen, u"scrBTN_1"_s)->click();
    EXPECT_FALSE(test::readFileOrEmpty(platform::joinPath(t.folder, u"prnlist.prn"_s)).isEmpty());
}

} // namespace
