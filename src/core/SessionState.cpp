#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::core {

QString SessionState::clientDatabase() const
{
    if (ClientNumber.isEmpty() || ClientNumber.size() > 10)
        return {};
    for (QChar c : ClientNumber) {
        if (c < u'0' || c > u'9')
            return {};
    }
    return u"kelt_"_s + ClientNumber;
}

} // namespace velto::core
