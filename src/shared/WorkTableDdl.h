#pragma once

#include <QString>

namespace velto::shared::ddl {

// CREATE statements of the work-table shapes. `table` is the qualified name,
// already checked by the caller. Per-run shapes (back_<id>) are plain creates,
// the table being new; per-client shapes are made only when missing.
// The CREATE ... IF NOT EXISTS of a per-client table made on demand (the card
// and channel file tables): body is its column and key list.
QString createIfMissing(const QString& table, const QString& body);

QString bulkRegister(const QString& table);
QString bulkChange(const QString& table);
QString contactEdit(const QString& table);
QString registerResultRun(const QString& table);
QString registerResultLines(const QString& table);
QString withdrawResultRun(const QString& table);
QString withdrawResultLines(const QString& table);
QString withdrawTargets(const QString& table);
QString giftBill(const QString& table);
QString giftSubBill(const QString& table);
QString textImport(const QString& table);
QString payerNumberMap(const QString& table);
QString scheduleLog(const QString& table);
QString scheduleExtra(const QString& table);

} // namespace velto::shared::ddl
