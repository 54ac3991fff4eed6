/*
 * Checks the helpers around the bulk Excel workbooks: the path and opening text chosen by a key,
 * the launch of a workbook, and the session test for a collection kind. The launch runs against a
 * recorder in place of a real opener, so a case sets the answer beforehand and afterwards inspects
 * what was started.
 */
#include "bulkmembers/bulkfile/BulkWorkbooks.h"

#include "platform/Paths.h"
#include "core/SessionState.h"
#include "support/Files.h"
#include "support/StartRecorder.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using platform::StartResult;

TEST(BulkWorkbooks, PathAndLineFollowTheExcelKey)
{
    EXPECT_EQ(bulkmembers::bulkWorkbookPath(u"/opt/velto/"_s, 0), u"/opt/velto/expexcel/adduser.xls"_s);
    EXPECT_EQ(bulkmembers::bulkWorkbookPath(u"/opt/velto"_s, 1), u"/opt/velto/expexcel/editmeminfo.xls"_s);
    // Key 0 alone picks adduser.xls here; 1 and the negative -3 both fall to editmeminfo.xls.
    // Trailing slashes on the folder, none or two, still give one separator.
    EXPECT_EQ(bulkmembers::bulkWorkbookPath(u"/opt/velto//"_s, -3), u"/opt/velto/expexcel/editmeminfo.xls"_s);
    EXPECT_EQ(bulkmembers::bulkWorkbookOpeningText(0), u"일괄등록용 Excel파일을 열고 있습니다."_s);
    EXPECT_EQ(bulkmembers::bulkWorkbookOpeningText(2), u"고객정보 일괄변경용 Excel파일을 열고 있습니다."_s);
}

TEST(BulkWorkbooks, OpeningHandsThePathOverAsOneArgumentOrSaysExcelCannotRun)
{
    const QString folder = test::tempFolder();
    const QString present = platform::joinPath(folder, u"expexcel"_s, u"adduser.xls"_s);
    test::writeFile(present, "workbook");
    // The last two cases would get Started from the recorder, so their failure with 0 starts shows
    // that the path is checked to be a file before anything is launched.
    const struct
    {
        const char* name;
        QString path;
        StartResult answer;
        bool ok;
        int starts;
    } cases[] = {
        {"started", present, StartResult::Started, true, 1},
        {"no program takes it", present, StartResult::Failed, false, 1},
        {"no opener", present, StartResult::Missing, false, 1},
        {"missing workbook", platform::joinPath(folder, u"expexcel"_s, u"editmeminfo.xls"_s), StartResult::Started,
         false, 0},
        {"a folder of that name", platform::joinPath(folder, u"expexcel"_s), StartResult::Started, false, 0},
    };
    for (const auto& c : cases) {
        test::StartRecorder starts;
        starts.answer = c.answer;
        const core::Result<void> opened = bulkmembers::openBulkWorkbook(starts, c.path);
        EXPECT_EQ(opened.ok(), c.ok) << c.name;
        if (!c.ok) {
            EXPECT_EQ(opened.error(), u"Microsoft Excel을 실행 할수 없습니다. "_s) << c.name;
        }
        // Fatal, because first() below must not run on an empty list.
        ASSERT_EQ(starts.starts.size(), c.starts) << c.name;
        if (c.starts == 1) {
            EXPECT_EQ(starts.starts.first().args, QStringList{c.path}) << c.name;
        }
    }
}

TEST(BulkWorkbooks, OnlyGiroOrPhoneBillClientsChooseACollectionKind)
{
    core::SessionState s;
    EXPECT_FALSE(bulkmembers::collectionKindChoiceNeeded(s));
    s.GiroAccount = u"1234567"_s;
    EXPECT_TRUE(bulkmembers::collectionKindChoiceNeeded(s));
    // Cleared so that the phone bill account is tested on its own.
    s.GiroAccount.clear();
    s.PhoneBillAccount = u"P01"_s;
    EXPECT_TRUE(bulkmembers::collectionKindChoiceNeeded(s));
}
