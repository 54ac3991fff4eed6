/*
 * Prints a work-log snapshot and reads the resulting hand-off file back, so that what the print
 * program would receive is checked cell by cell. A snapshot built in memory goes to printWorkLog,
 * which adds the member's data from the seeded database, writes prnlist.prn into the session's
 * AppFolder and starts the print program; the test context records that start instead of running
 * anything. The writer and the helper that reads the file both take the folder from the session,
 * so it must be set first. The end of the test covers the two ways printing can fail.
 */
#include "worklog/WorkLogPrint.h"

#include "platform/Paths.h"
#include "support/TestDatabase.h"
#include "WorkLogSeed.h"
#include "print/HandOffFile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::worklog;

namespace {

// Member 3 is used because the seed gives it a branch, an agency and an external key. The entries
// need not exist in the database: the printed rows come from the snapshot.
WorkLogSnapshot snapshotOf(int entries)
{
    WorkLogSnapshot s;
    s.member = u"3"_s;
    for (int i = 0; i < kExtraFields; ++i) {
        s.titles[static_cast<size_t>(i)] = u"제목"_s + QString::number(i + 1);
        s.values[static_cast<size_t>(i)] = u"값"_s + QString::number(i + 1);
    }
    for (int i = 0; i < entries; ++i) {
        // Cells follow the order of a listed entry: date, state, kind, detail, padded key. The
        // detail holds a line break on purpose, since the file is built of lines and a raw break
        // would split the row.
        s.entries.append({u"2024-03-05 14:07"_s, u"처리중"_s, u"방문"_s, u"줄\r\n바꿈 "_s + QString::number(i),
                          QString::number(i + 1).rightJustified(10, u'0')});
    }
    return s;
}

// A failed read is reported and answered with an empty document, so the caller's checks fail
// normally instead of reading a result that holds no value.
print::PrintDocument printed(test::TestDatabase& t)
{
    const core::Result<print::PrintDocument> doc =
        print::readHandOffFile(platform::joinPath(t.session.AppFolder, u"prnlist.prn"_s), 8);
    EXPECT_TRUE(doc.ok()) << doc.error().toStdString();
    return doc.ok() ? *doc : print::PrintDocument{};
}

TEST(WorkLogPrint, WritesTemplateEightAndStartsThePrintProgram)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    // Points the output at the test's own folder.
    t.session.AppFolder = t.folder;
    t.session.CompanyName = u"벨토상사"_s;
    seed.branchAndAgencies();

    struct Case
    {
        const char* name;
        int entries;
        int32_t branch, agency;
        // Without a value the branch and agency names are worked out from the login; with one, its
        // two texts are printed as given.
        std::optional<std::pair<QString, QString>> open;
        qsizetype lines;
        QString branchText, agencyText;
    };
    // Entry counts of 25, 0, 3 and 1 give 20, 0, 3 and 1 printed lines: the form takes twenty, and
    // further rows are left out without an error.
    const QList<Case> cases = {
        {"25 rows print 20, head office", 25, 0, 0, std::nullopt, 20, u"전체"_s, u"전체"_s},
        {"an empty list prints lines 1 to 5, branch", 0, 2, 0, std::nullopt, 0, u"강남지사"_s, u"전체"_s},
        {"three rows, agency", 3, 2, 5, std::nullopt, 3, u"강남지사"_s, u"역삼대리점"_s},
        {"the open search screen's texts", 1, 2, 5, std::make_pair(u"본사"_s, u"없음"_s), 1, u"본사"_s, u"없음"_s},
    };
    for (const Case& c : cases) {
        t.session.BranchIndex = c.branch;
        t.session.AgencyIndex = c.agency;
        // Starts pile up over the cases, so they are cleared to let the check for exactly one
        // start hold in each.
        t.starts.starts.clear();
        ASSERT_TRUE(printWorkLog(t.ctx, t.db, snapshotOf(c.entries), c.open).ok()) << c.name;
        const print::PrintDocument doc = printed(t);
        EXPECT_EQ(doc.company, u"벨토상사"_s);
        EXPECT_EQ(doc.workLogEntries.size(), c.lines) << c.name;
        ASSERT_EQ(doc.member.size(), print::kWorkLogMemberValues) << c.name;
        EXPECT_EQ(doc.member[0], u"박지호"_s);
        EXPECT_EQ(doc.member[6], u"0000000003"_s) << "the padded payer number";
        EXPECT_EQ(doc.member[7], u"C3"_s);
        EXPECT_EQ(doc.member[9], c.branchText) << c.name;
        EXPECT_EQ(doc.member[10], c.agencyText) << c.name;
        // The member cells take positions 0 to 18, so the first extra value lands at 19.
        EXPECT_EQ(doc.member[19], u"값1"_s) << "the saved extra values follow the 19 member cells";
        EXPECT_EQ(doc.extraTitles.value(15), u"제목16"_s);
        if (c.lines > 0) {
            // The CR LF pair of the snapshot has become a single space.
            EXPECT_EQ(doc.workLogEntries[0].value(3), u"줄 바꿈 0"_s) << "a line break stays on its row";
            EXPECT_EQ(doc.workLogEntries[0].value(4), u"0000000001"_s);
        }
        ASSERT_EQ(t.starts.starts.size(), 1);
        EXPECT_EQ(t.starts.starts[0].args, QStringList{u"DORNSystem8"_s});
    }

    // The print program does not start, or the folder cannot be written: the message, nothing else.
    t.starts.answer = platform::StartResult::Failed;
    const core::Result<void> notStarted = printWorkLog(t.ctx, t.db, snapshotOf(1), std::nullopt);
    ASSERT_FALSE(notStarted.ok());
    EXPECT_TRUE(notStarted.error().startsWith(u"인쇄 프로그램을 시작할 수 없습니다"_s))
        << notStarted.error().toStdString();
    t.starts.answer = platform::StartResult::Started;
    t.session.AppFolder = platform::joinPath(t.folder, u"없는 폴더/아래"_s);
    // A plain file takes the name of the parent folder, so the folder below it cannot be created
    // and the write fails whatever rights the account has.
    QFile blocker(platform::joinPath(t.folder, u"없는 폴더"_s));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    t.starts.starts.clear();
    // The start answer is back to Started, so this failure can only come from the file. The print
    // program must not be started, or it would work from a file that was never written.
    EXPECT_FALSE(printWorkLog(t.ctx, t.db, snapshotOf(1), std::nullopt).ok());
    EXPECT_TRUE(t.starts.starts.isEmpty());
}

} // namespace
