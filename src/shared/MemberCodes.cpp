#include "shared/MemberCodes.h"

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace velto::shared {

QString sqlCode(const QString& code)
{
    // Only the program's own codes come here; anything else would be a fault of ours.
    for (const QChar c : code) {
        if (!c.isDigit() && !(c.isLetter() && c.unicode() < 0x80))
            throw std::logic_error("sqlCode takes the program's own codes only");
    }
    return u'\'' + code + u'\'';
}

QString sqlCodes(std::initializer_list<QString> codes)
{
    QStringList out;
    for (const QString& code : codes)
        out.append(sqlCode(code));
    return out.join(u", "_s);
}

} // namespace velto::shared
