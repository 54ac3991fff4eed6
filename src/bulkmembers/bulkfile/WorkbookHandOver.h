#pragma once

#include "core/Result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace velto::core {
class Database;
class LoginIni;
struct SessionState;
} // namespace velto::core

namespace velto::bulkmembers {

// The hand-over files of the bulk workbooks in the program's expexcel folder:
// setting.ini, the code lists of the registration and customer-information
// workbooks, and setting2.ini, the members the scheduled-amount workbook can change.

// The virtual-account banks the client holds accounts in, of 농협, 신한 and
// 우리 in that order, joined by ","; empty without virtual accounts.
QString VirtualBankList(core::Database& db, const core::SessionState& session);

// The settle filter of a collection kind ("4" → 4, "3" → 3, any other → 1).
int settleFilterOf(const QString& kind);

// The 16 keys of [privatecode] in the order they are written. codeLists is
// BuildImportCodeLists(filter) split at "[S]".
QList<std::pair<QString, QString>> importSettingKeys(QStringList codeLists, int filter,
                                                     const core::SessionState& session, const QString& virtualBankList);
// Writes them key by key into expexcel/setting.ini; other sections and keys stay.
void writeImportSettings(const core::LoginIni& ini, const QList<std::pair<QString, QString>>& keys);

// setting2.ini: "[privatecode]", "option=11" (by payer number) or "option=01",
// then one line per member with exactly one item, within the login's scope.
struct MemberListFile
{
    QStringList lines;
    int members = 0;
};
MemberListFile memberListFile(core::Database& db, const core::SessionState& session, bool byPayerNumber);
// Writes the lines as new (CP949, CR LF); the failure names the file.
core::Result<void> writeMemberListFile(const QString& path, const QStringList& lines);

} // namespace velto::bulkmembers
