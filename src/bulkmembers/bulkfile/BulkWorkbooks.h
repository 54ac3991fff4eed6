#pragma once

#include "core/Result.h"

#include <QString>

namespace velto::platform {
class ProgramStarter;
} // namespace velto::platform

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::bulkmembers {

// The two bulk workbooks delivered beside the program in "expexcel": bulk
// registration (ExcelKey 0) and bulk change of customer data (any other key).
QString bulkWorkbookPath(const QString& appFolder, int excelKey);

// The wait window's line while the workbook opens.
QString bulkWorkbookOpeningText(int excelKey);

// Opens the workbook with the desktop's default program; its macros need a
// spreadsheet program that runs them. A missing file, or a start that did
// not happen, answers "Microsoft Excel을 실행 할수 없습니다. ".
core::Result<void> openBulkWorkbook(platform::ProgramStarter& programs, const QString& path);

// The collection kinds a bulk registration can be meant for, as handed back
// to the bulk-file screen: "" cancelled, "1" CMS, "3" OCR giro, "4" phone bill.
inline const QString kCollectionKindCms = QStringLiteral("1");

// Whether the bulk registration must ask for the collection kind first: only
// a client that also collects by OCR giro or phone bill is asked.
bool collectionKindChoiceNeeded(const core::SessionState& session);

} // namespace velto::bulkmembers
