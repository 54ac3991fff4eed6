#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::reports {

// One item of a CMS result file as a bulk change file names it: the member's
// external reference key and name, and the amount requested (in full, also
// for a partly withdrawn item).
struct BulkChangeItem
{
    QString key;
    QString name;
    qint64 amount = 0;
};

// The items of the file ("EB21" + yymmdd) that were not refused, in the
// server's order; every member of the client, whatever the report's scope.
qint64 countBulkChangeItems(core::Database& db, const QString& fileName);
QList<BulkChangeItem> readBulkChangeItems(core::Database& db, const QString& fileName);

// The bulk change file (the change format of the product's bulk file) as lines
// and as bytes: its header, "recCount=" the number of item
// lines, "expKey=0" (the items name their members by external key), then one
// line per item; CP949, every line ended by CR LF. A value holding a line
// break or "[S]" is cleaned as the print hand-off cleans its cells.
QStringList bulkChangeFileLines(const QList<BulkChangeItem>& items);
QByteArray bulkChangeFileBytes(const QList<BulkChangeItem>& items);

// Writes the file under a temporary name and renames it over path; an
// earlier file of that name goes first. A failure leaves no file.
core::Result<void> writeBulkChangeFile(const QString& path, const QList<BulkChangeItem>& items);

// The question, the save dialog's title and the proposed file name.
QString bulkChangeQuestion(const QString& fileName);
QString bulkChangeDialogTitle(const QString& loginId, const QString& fileName);
QString bulkChangeProposedName(const QString& loginId, const QString& fileName, const QTime& pcTime);
inline constexpr char16_t kBulkChangeFilter[] = u"Excel 파일(*.vlx)|*.vlx";
inline constexpr char16_t kBulkChangeFailed[] = u"Excel파일 생성이 중단 또는 실패했습니다. 다시 시도해주십시오.";

} // namespace velto::reports
