#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::settings {

// The client's two code lists edited by the base-code screen: the collection
// methods (member_user.settle_accounts) and the receipt kinds (p_tax).
enum class CodeKind { CollectionMethod, ReceiptKind };

struct CodeRow
{
    qint64 key = 0; // cboinx
    QString code;   // combodata as stored
    QString name;   // combotext
};

// The rows of a list in the order they were entered.
core::Result<QList<CodeRow>> readCodeRows(core::Database& db, CodeKind kind);

// The receipt-kind list holds at most this many rows.
inline constexpr int kMaxReceiptKinds = 20;

// Checks a new code against the rules of its list, against the rows shown
// (listed) and, right before the insert, against the rows stored now (another
// PC may have added the same code meanwhile), then inserts it. A refusal
// carries the message to show and writes nothing.
core::Result<void> addCode(core::Database& db, CodeKind kind, const QString& codeText, const QString& nameText,
                           const QList<CodeRow>& listed);

// Checks that the row at index `row` of the listed rows may be deleted (not a
// built-in row, no member uses it); the failure carries the message.
core::Result<void> checkDeletable(core::Database& db, CodeKind kind, const QList<CodeRow>& listed, int row);
QString deleteQuestion(const CodeRow& row);
void deleteCode(core::Database& db, const CodeRow& row);

// After an edit: the code fragments of the session follow the lists.
core::Result<void> rebuildCodeFragments(core::Database& db);
// When the screen closes: the fragments and the cash-receipt code.
core::Result<void> settleCodesOnClose(core::Database& db);

} // namespace velto::settings
