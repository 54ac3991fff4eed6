/*
 * Loads, checks and writes back the editable texts of one giftsubbill row. kFields drives all of
 * it: the select list, the length limits, the labels in refusals and the columns of the update
 * come from this one table. A caller loads the fields, cleans the edited copy, checks it and
 * passes both versions to the save, which compares them field by field. Cleaning both sides the
 * same way keeps stray blanks from looking like a change.
 */
#include "donations/DonorCorrection.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "donations/LegalBasis.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

// The order must be that of DonorField: the enum value is used as the index here and in
// DonorFields, and LoadDonorEdit reads its result columns by the same position.
constexpr std::array<DonorFieldSpec, kDonorFieldCount> kFields{{
    {u"out_ext_key", u"외부참조키", 32},
    {u"out_no", u"사업자번호", 13},
    {u"out_company", u"상호", 32},
    // giftsubbill holds 32, but the year-end form's scratch column gl_jumin 16:
    // a longer number would stop the form.
    {u"out_jumin", u"주민/법인번호", 16},
    {u"out_name", u"고객명", 32},
    {u"out_zipcode", u"우편번호", 7},
    {u"out_address", u"주소", 80},
    {u"in_ordinance", u"근거법령", kLegalBasisMaxLength},
}};

// "은" after a final consonant, else "는".
QString topicParticle(const QString& word)
{
    // Hangul syllables run from AC00 to D7A3 in groups of 28, the first of each group having no
    // final consonant. "상호" ends in D638, offset 10808 = 386 * 28, remainder 0, so "는"; "고객명"
    // leaves remainder 21, so "은". An empty or non-Hangul ending gets "는".
    const char16_t last = word.isEmpty() ? u'\0' : word.back().unicode();
    const bool hangul = last >= 0xAC00 && last <= 0xD7A3;
    return hangul && (last - 0xAC00) % 28 != 0 ? u"은"_s : u"는"_s;
}

// The parts are joined without a blank: "가", a line break and "나" become "가나".
QString withoutLineBreaks(QString text)
{
    text.remove(u"\r\n"_s);
    // A line break typed in a box of this desktop is a bare line feed.
    text.remove(u'\n');
    text.remove(u'\r');
    return text;
}

} // namespace

const DonorFieldSpec& donorFieldSpec(DonorField field)
{
    return kFields[static_cast<std::size_t>(field)];
}

std::optional<qint64> donorRowNumber(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // Checked by hand because toLongLong would also take a sign: "+5" and "-5" are refused here,
    // while "0000000012" goes on and gives 12.
    for (const QChar c : trimmed) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    // Digits alone can still exceed the range of qint64.
    if (!ok)
        return std::nullopt;
    return number;
}

// Works on its own copy. Cleaning a second time changes nothing, so already cleaned fields may be
// passed again.
DonorFields cleanDonorFields(DonorFields fields)
{
    for (QString& f : fields)
        f = f.trimmed();
    QString& ordinance = fields[static_cast<std::size_t>(DonorField::Ordinance)];
    ordinance = withoutLineBreaks(ordinance);
    return fields;
}

// Also returns nothing when the session has no client database, so a caller cannot tell that from
// a deleted row.
std::optional<DonorFields> LoadDonorEdit(core::Database& db, qint64 subinx)
{
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client.ok())
        return std::nullopt;
    QStringList columns;
    for (const DonorFieldSpec& f : kFields)
        columns << u"IFNULL("_s + QString::fromUtf16(f.column) + u", '')"_s;
    core::Recordset rs;
    db.OpenRecordset(u"SELECT "_s + columns.join(u", "_s) + u" FROM "_s + client.value()
                         + u".giftsubbill WHERE subinx = ?"_s,
                     {subinx}, rs);
    if (rs.EOF_())
        return std::nullopt;
    DonorFields fields;
    for (int i = 0; i < kDonorFieldCount; ++i)
        fields[static_cast<std::size_t>(i)] = rs.text(i);
    return cleanDonorFields(fields);
}

// Lengths are counted in QString units, and the limit itself still fits: 32 pass in a field of 32,
// 33 are refused.
std::optional<DonorFieldRefusal> checkDonorFields(const DonorFields& fields)
{
    for (int i = 0; i < kDonorFieldCount; ++i) {
        const DonorFieldSpec& spec = kFields[static_cast<std::size_t>(i)];
        if (fields[static_cast<std::size_t>(i)].size() <= spec.maxLength)
            continue;
        const auto field = static_cast<DonorField>(i);
        if (field == DonorField::Ordinance)
            return DonorFieldRefusal{field, legalBasisTooLongText()};
        const QString label = QString::fromUtf16(spec.label);
        return DonorFieldRefusal{field, label + topicParticle(label) + u' ' + QString::number(spec.maxLength)
                                            + u"자 이내로 입력하십시오."_s};
    }
    return std::nullopt;
}

// Fields left alone stay out of the statement, so a change made to them elsewhere is not
// overwritten. If only the postcode differs, the update is "SET out_zipcode = ? WHERE subinx = ?".
DonorSave SaveDonorEdit(core::Database& db, qint64 subinx, const DonorFields& loaded, const DonorFields& edited)
{
    QStringList sets;
    core::SqlValues values;
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        if (edited[i] == loaded[i])
            continue;
        sets << QString::fromUtf16(kFields[i].column) + u" = ?"_s;
        values << edited[i];
    }
    if (sets.isEmpty())
        return DonorSave::Unchanged;
    const core::Result<QString> client = db.session().requireClientDatabase();
    // A session without a client database is answered like a deleted row.
    if (!client.ok())
        return DonorSave::Vanished;
    // Must come after the field values: its placeholder is the last one in the statement.
    values << subinx;
    // The connection counts matched rows: a row that is still there counts
    // even when it already held these values.
    const int64_t rows = db.ExecuteSql(
        u"UPDATE "_s + client.value() + u".giftsubbill SET "_s + sets.join(u", "_s) + u" WHERE subinx = ?"_s, values);
    return rows > 0 ? DonorSave::Saved : DonorSave::Vanished;
}

QString donorSavedText()
{
    return u"정상 수정되었습니다."_s;
}

QString donorVanishedText()
{
    return u"해당 기부금영수증 내역이 삭제되어 수정할 수 없습니다."_s;
}

} // namespace velto::donations
