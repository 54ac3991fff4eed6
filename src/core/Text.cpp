/*
 * Two indexes close in from the ends; for three spaces both stop at 3, giving empty text.
 */
#include "core/Text.h"

namespace velto::core {

QString trimSpaces(const QString& text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

} // namespace velto::core
