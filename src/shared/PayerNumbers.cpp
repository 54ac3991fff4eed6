#include "shared/PayerNumbers.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

// The mapped value, or the value itself when the map has no row for it.
// Looking up needs the client's map: without a usable client number that is a
// failure, never an unmapped number that would pass for a mapped one.
Result<QString> lookUp(core::Database& db, const QString& value, const QString& direction)
{
    if (value.trimmed().isEmpty())
        return value;
    // Member numbers are digits; any other text would be compared as the
    // number 0 and find the rows of no member.
    if ((direction == u"make" && !shared::IsDigits(value)) || (direction != u"make" && direction != u"apply"))
        return value;
    const Result<QString> client = db.session().requireClientDatabase();
    if (!client)
        return Failure{client.error()};
    QString sql;
    if (direction == u"make") {
        // A row without a code gives the member no payer number of its own.
        sql = u"SELECT cl_cmsinx FROM "_s + *client
              + u".cmsinx_list WHERE cl_meminx = ? AND cl_cmsinx <> '' ORDER BY cl_inx LIMIT 1"_s;
    } else {
        sql = u"SELECT cl_meminx FROM "_s + *client + u".cmsinx_list WHERE cl_cmsinx = ? ORDER BY cl_inx LIMIT 1"_s;
    }
    const QVariant found = db.QueryValue(sql, {value});
    return found.isNull() ? value : found.toString();
}

} // namespace

Result<QString> ConvertPayerNumber(core::Database& db, const QString& value, const QString& direction)
{
    const core::SessionState& s = db.session();
    const int length = s.PayerNumberLength;
    QString number = value;
    if (s.PayerNumberStyle != u"N-10") {
        const Result<QString> mapped = lookUp(db, value, direction);
        if (!mapped)
            return Failure{mapped.error()};
        number = *mapped;
    }

    // Leading zeros may go (a ten-digit member number in an eight-digit
    // system); anything else cut off would leave the number of someone else.
    if (number.size() > length) {
        const qsizetype cut = number.size() - std::max(length, 0);
        for (qsizetype i = 0; i < cut; ++i) {
            if (number[i] != u'0') {
                return Failure{u"납부자번호("_s + number + u")가 납부자번호체계 자릿수("_s + QString::number(length)
                               + u" 자리)보다 깁니다."_s};
            }
        }
        return number.mid(cut);
    }
    return QString(QString(length - number.size(), u'0') + number);
}

} // namespace velto::shared
