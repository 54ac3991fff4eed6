/*
 * Finds one of two workbooks beside the program by a numeric key, starts it with the desktop's
 * default program, and tells from the session's account fields whether a collection kind must be
 * asked for. The functions share no state.
 */
#include "bulkmembers/bulkfile/BulkWorkbooks.h"

#include "platform/OutsideProgram.h"
#include "platform/Paths.h"
#include "core/SessionState.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

QString bulkWorkbookPath(const QString& appFolder, int excelKey)
{
    return platform::joinPath(appFolder, u"expexcel"_s, excelKey != 0 ? u"editmeminfo.xls"_s : u"adduser.xls"_s);
}

QString bulkWorkbookOpeningText(int excelKey)
{
    return excelKey != 0 ? u"고객정보 일괄변경용 Excel파일을 열고 있습니다."_s
                         : u"일괄등록용 Excel파일을 열고 있습니다."_s;
}

core::Result<void> openBulkWorkbook(platform::ProgramStarter& programs, const QString& path)
{
    const core::Failure cannotRun{u"Microsoft Excel을 실행 할수 없습니다. "_s};
    // A folder at this path fails the test too, so nothing is started for it.
    if (!QFileInfo(path).isFile())
        return cannotRun;
    if (programs.openWithDefault(path) != platform::StartResult::Started)
        return cannotRun;
    return {};
}

bool collectionKindChoiceNeeded(const core::SessionState& session)
{
    return !session.GiroAccount.isEmpty() || !session.PhoneBillAccount.isEmpty();
}

} // namespace velto::bulkmembers
