#pragma once

#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::card {

// The card title T of the statement lines: the company's credit_account_title
// upper-cased in the full-width form of six characters; empty without a title.
QString cardTitle(const QString& accountTitle);
QString LoadCardTitle(core::Database& db);

// The entries of the statement kind ("카드기장내역").
enum CardStatementKind : int {
    StatementTitle = 0, // 설정값사용: T on every line
    StatementCount = 1, // 회차표기: T's first four characters and the billing count's last two digits
    StatementMonth = 2, // 월분표기: T's first four characters and the sale month
};

// The statement text of one target: addcount is the billing count ('0' on
// summed rows), repDay the sale date "yy-mm-dd" (empty on summed rows).
QString cardStatementText(const QString& title, int kind, const QString& addcount, const QString& repDay);

} // namespace velto::card
