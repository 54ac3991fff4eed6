/*
 * Measures text in a column's own unit and turns an overlong value into a refusal naming the
 * field, with one measuring function behind the check.
 */
#include "core/ColumnLimit.h"

using namespace Qt::StringLiterals;

namespace velto::core {

namespace {

// The bytes of a Hangul syllable in the server's character set.
constexpr int kHangulBytes = 3;

} // namespace

qsizetype columnSize(QStringView text, ColumnLimit::Unit unit)
{
    if (unit == ColumnLimit::Unit::Bytes)
        return text.toUtf8().size();
    qsizetype characters = text.size();
    // QString counts UTF-16 units, so a surrogate pair counts as two; a letter plus an emoji is 3
    // units but 2 characters. An unpaired surrogate still counts as one.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i].isHighSurrogate() && text[i + 1].isLowSurrogate()) {
            --characters;
            ++i;
        }
    }
    return characters;
}

int hangulCapacity(ColumnLimit limit)
{
    // Integer division drops a partial syllable: 100 bytes give 33.
    return limit.unit == ColumnLimit::Unit::Bytes ? limit.size / kHangulBytes : limit.size;
}

bool fitsColumn(QStringView text, ColumnLimit limit)
{
    return columnSize(text, limit.unit) <= limit.size;
}

QString columnLimitText(const QString& field, ColumnLimit limit)
{
    const QString size = QString::number(limit.size);
    if (limit.unit == ColumnLimit::Unit::Characters)
        return field + u"은(는) "_s + size + u"자까지 입력할 수 있습니다."_s;
    // A Latin letter takes one byte, so the byte limit doubles as the letter count.
    return field + u"은(는) "_s + size + u"Byte(한글 "_s + QString::number(hangulCapacity(limit)) + u"자, 영문 "_s
           + size + u"자)까지 입력할 수 있습니다."_s;
}

Result<void> checkColumn(const QString& field, QStringView text, ColumnLimit limit)
{
    if (fitsColumn(text, limit))
        return {};
    return Failure{columnLimitText(field, limit)};
}

} // namespace velto::core
