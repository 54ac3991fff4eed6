#include "shared/LineFind.h"

#include <QtGlobal>

using namespace Qt::StringLiterals;

namespace velto::shared {

QString lineFindCondition(const LineFind& find, const std::array<QString, 4>& columns, const QString& clientDb,
                          core::SqlValues& values)
{
    if (!find.active || find.text.isEmpty())
        return {};
    const int field = qBound(0, find.field, 3);
    const QString& column = columns[static_cast<size_t>(field)];
    if (field == LineFind::ExternalKey) {
        values.append(find.text);
        return u" AND "_s + column + u" IN (SELECT member_inx FROM "_s + clientDb
               + u".member_user WHERE ext_key = ?)"_s;
    }
    if (find.exact) {
        values.append(find.text);
        return u" AND "_s + column + u" = ?"_s;
    }
    // "%" and "_" typed in keep their LIKE meaning, as in the member search.
    values.append(QString(u'%' + find.text + u'%'));
    return u" AND "_s + column + u" LIKE ?"_s;
}

} // namespace velto::shared
