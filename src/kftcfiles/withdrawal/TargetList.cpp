/*
 * Reads a list amount as whole won: "1,234" gives 1234, while "", "12.5" and "-5" give -1.
 */
#include "kftcfiles/withdrawal/TargetList.h"

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

qint64 listedAmount(const QString& text)
{
    QString digits = text.trimmed();
    digits.remove(u',');
    bool numeric = false;
    const qint64 value = digits.toLongLong(&numeric);
    return numeric && value >= 0 ? value : -1;
}

} // namespace velto::kftcfiles
