#include "members/card/CancelDate.h"

using namespace Qt::StringLiterals;

namespace velto::members {

QString normaliseCancelDate(const QString& date)
{
    return date.size() == 6 ? u"20"_s + date : date;
}

QString readCancelDate(core::Database&, const QString&)
{
    return {};
}

} // namespace velto::members
