#include "bulkpost/TextPostingFile.h"

#include "platform/Cp949.h"
#include "core/Text.h"
#include "shared/FormHelpers.h"

#include <QDate>
#include <QFileInfo>
#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <optional>

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

namespace {

// Payer numbers are member numbers of a bigint column: 18 digits always fit.
constexpr int kPayerDigitsMax = 18;

// A number as the file writes it: an optional sign, digits, an optional
// fraction. Answers its whole part rounded towards minus infinity, or nothing
// for any other text or a value far beyond what an amount can be.
bool numberText(const QString& text)
{
    static const QRegularExpression number(uR"(^[+-]?(\d+(\.\d*)?|\.\d+)$)"_s);
    return number.match(text).hasMatch();
}

std::optional<int64_t> wholePart(const QString& text)
{
    if (!numberText(text))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value) || std::fabs(value) > 1e15)
        return std::nullopt;
    return static_cast<int64_t>(std::floor(value));
}

// Lines end with CR LF; a lone LF is taken as well, and a CR left at a line's
// end goes with the trimming of spaces only when it is the line end itself.
QList<QByteArray> splitLines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray& line : lines) {
        if (line.endsWith('\r'))
            line.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

struct Refusal
{
    TextRefusal kind;
    QString detail;
};

std::optional<Refusal> tooLong(const QString& value, int max, const QString& field)
{
    if (value.size() <= max)
        return std::nullopt;
    return Refusal{TextRefusal::Format, field + u" 항목은 "_s + QString::number(max) + u"자까지 입력할 수 있습니다."_s};
}

// Checks and converts the seven fields of one line into p.
std::optional<Refusal> readFields(const QStringList& fields, TextKeyKind keyKind, TextPosting& p)
{
    const QString& kind = fields.at(0);
    if (kind == u"매출"_s || kind == u"3"_s)
        p.stat = u"3"_s;
    else if (kind == u"수금"_s || kind == u"4"_s)
        p.stat = u"4"_s;
    else
        return Refusal{TextRefusal::Format, {}};

    p.key = fields.at(1);
    if (keyKind == TextKeyKind::PayerNumber) {
        // Both forms: a payer number that is no number would reach the member
        // column as something else than the file says.
        if (!shared::IsDigits(p.key) || p.key.size() > kPayerDigitsMax)
            return Refusal{TextRefusal::Numeric, {}};
    } else if (auto refusal = tooLong(p.key, kTextExtKeyMax, u"외부참조키"_s)) {
        return refusal;
    }

    p.signDate = textPostingDate(fields.at(3));
    if (p.signDate.isEmpty())
        return Refusal{TextRefusal::Format, {}};

    p.name = fields.at(4);
    p.standard = fields.at(5);
    if (auto refusal = tooLong(p.name, kTextNameMax, u"품목명"_s))
        return refusal;
    if (auto refusal = tooLong(p.standard, kTextStandardMax, u"규격"_s))
        return refusal;

    // A refused price or quantity names its field: no number, or a number past its column.
    const auto refusal = [](const QString& field, const QString& text) {
        return Refusal{TextRefusal::Conversion, numberText(text) ? field + u" 항목이 입력 가능한 범위를 넘었습니다."_s
                                                                 : field + u" 항목에 숫자가 아닌 값 확인됩니다."_s};
    };
    const std::optional<int64_t> price = wholePart(fields.at(2));
    if (!price)
        return refusal(u"단가"_s, fields.at(2));
    const std::optional<int64_t> quantity = wholePart(fields.at(6));
    if (!quantity)
        return refusal(u"수량"_s, fields.at(6));
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    if (*quantity < lo || *quantity > hi)
        return refusal(u"수량"_s, fields.at(6));
    // A price past this bound gives a product beyond 32 bits; below it the
    // product fits 64 bits and is checked exactly.
    const Refusal tooLarge{TextRefusal::Conversion, u"단가 × 수량 금액이 입력 가능한 범위를 넘었습니다."_s};
    if (*quantity != 0 && std::llabs(*price) > hi / std::llabs(*quantity) + 1)
        return tooLarge;
    const int64_t amount = *price * *quantity;
    if (amount < lo || amount > hi)
        return tooLarge;
    p.amount = amount;
    p.quantity = *quantity;
    return std::nullopt;
}

} // namespace

QString TextPostingRead::message() const
{
    if (refusal == TextRefusal::None)
        return {};
    QString text = u"파일내용중 형식에 맞지 않는 데이타가 있습니다.\n\n"_s;
    if (lineNumber > 0)
        text += u"Line:"_s + QString::number(lineNumber) + u") =>"_s + lineText;
    if (refusal == TextRefusal::Numeric)
        text += u"\n\n납부자번호 항목에 숫자가 아닌 값 확인됩니다.\n외부참조키를 선택해주세요."_s;
    else if (!detail.isEmpty())
        text += u"\n\n"_s + detail;
    return text;
}

QString textPostingDate(const QString& text)
{
    static const QRegularExpression date(uR"(^(\d{2}|\d{4})([-/.])(\d{1,2})\2(\d{1,2})$)"_s);
    const QRegularExpressionMatch m = date.match(text);
    if (!m.hasMatch())
        return {};
    int year = m.captured(1).toInt();
    if (m.captured(1).size() == 2)
        year += 2000;
    const QDate day(year, m.captured(3).toInt(), m.captured(4).toInt());
    if (!day.isValid() || year < 2000 || year > 2099)
        return {};
    return day.toString(u"yy-MM-dd"_s);
}

QString textRunFileName(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

bool isTextPostingFileName(const QString& path)
{
    return path.right(3).compare(u"txt"_s, Qt::CaseInsensitive) == 0;
}

TextPostingRead ReadTextPostingFile(const QByteArray& bytes, const QString& accountTitle, TextKeyKind keyKind)
{
    TextPostingRead read;
    int lineNumber = 0;
    for (const QByteArray& raw : splitLines(bytes)) {
        // Spaces only: tabs belong to the line.
        QString line = core::trimSpaces(platform::Cp949::decode(raw));
        if (line.isEmpty())
            continue;
        ++lineNumber;
        QStringList fields = line.split(u',');
        if (fields.size() == 4) {
            line += u","_s + accountTitle + u",,1"_s;
            fields = line.split(u',');
        }
        auto refuse = [&](TextRefusal kind, const QString& detail) {
            read.postings.clear();
            read.refusal = kind;
            read.lineNumber = lineNumber;
            read.lineText = line;
            read.detail = detail;
            return read;
        };
        // Bytes that are no CP949 character: the file is in another code page.
        if (fields.size() != 7 || line.contains(QChar::ReplacementCharacter))
            return refuse(TextRefusal::Format, {});
        TextPosting posting;
        posting.lineNumber = lineNumber;
        if (auto refusal = readFields(fields, keyKind, posting))
            return refuse(refusal->kind, refusal->detail);
        read.postings.append(posting);
    }
    if (read.postings.isEmpty())
        read.refusal = TextRefusal::Conversion;
    return read;
}

} // namespace velto::bulkpost
