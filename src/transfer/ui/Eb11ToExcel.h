#pragma once

#include <QString>

class QWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::transfer {

// Turns an archived expired EB11 file into a workbook in ExcelFolder/excel
// named title + "_yymmddhhmmss.xls", showing its progress, and offers to open
// it. False, with nothing written and nothing asked, when the folders cannot
// be made, the file is not this client's EB11 of that name (its message
// shown) or the workbook cannot be written.
bool EB11toExcel(core::AppContext& context, const QString& path, const QString& title, QWidget* parent = nullptr);

} // namespace velto::transfer
