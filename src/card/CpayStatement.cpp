/*
 * Turns a company's account title into the full-width card title, then into the text of one
 * statement line according to the chosen kind.
 */
#include "card/CpayStatement.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"

using namespace Qt::StringLiterals;

namespace velto::card {

QString cardTitle(const QString& accountTitle)
{
    if (accountTitle.isEmpty())
        return {};
    return shared::FullWidth(accountTitle.toUpper(), 6);
}

QString LoadCardTitle(core::Database& db)
{
    // A NULL title reads as an empty string and so gives an empty card title.
    return cardTitle(db.QueryValue(u"SELECT credit_account_title FROM dornsystem.admin_company WHERE inx = ?"_s,
                                   {db.session().CompanyIndex})
                         .toString());
}

QString cardStatementText(const QString& title, int kind, const QString& addcount, const QString& repDay)
{
    if (kind != StatementCount && kind != StatementMonth)
        return title;
    // Full-width spaces are dropped before the cut, so a short title gives fewer than four
    // characters and no gap before the digits.
    const QString head = QString(title).remove(QChar(char16_t(0x3000))).trimmed().left(4);
    // The leading 0 pads single digits: "7" gives 07, "12" gives 12 and "112" gives 12.
    if (kind == StatementCount)
        return head + QString(u"0"_s + addcount).right(2);
    // "24-03-15" gives 03; an empty date adds nothing.
    return head + repDay.mid(3, 2);
}

} // namespace velto::card
