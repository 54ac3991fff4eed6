#pragma once

#include "core/GridColumn.h"
#include "bulkpost/TextPostingFile.h"

#include <QDate>
#include <QString>

namespace velto::core {
class Database;
class Recordset;
} // namespace velto::core

namespace velto::bulkpost {

// The applied text batches ("1" and "2") whose run date lies in the period,
// one line per file name, newest run first; the hidden last two columns are
// the number of rows without error text and the run's stamp.
void loadTextBatches(core::Database& db, const QDate& from, const QDate& to, core::Recordset& rs);
QList<core::GridColumn> textBatchColumns();

// The rows of one batch by file order; filter 1 sales only, 2 collections only, else both.
void loadTextBatchDetail(core::Database& db, const QString& fileName, int filter, core::Recordset& rs);
QList<core::GridColumn> textBatchDetailColumns();

// The preview of a staged run: result text, kind, key, unit price, quantity,
// amount, date, item name and standard, in file order.
void loadTextPreview(core::Database& db, const QString& fileName, const QString& stamp, TextKeyKind keyKind,
                     core::Recordset& rs);
QList<core::GridColumn> textPreviewColumns(TextKeyKind keyKind);

} // namespace velto::bulkpost
