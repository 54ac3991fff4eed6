/*
 * Keeps the client's legal basis as a single text in comboload and converts it to and from a code
 * and a text. Reading, saving and the catalogue share one separator, so a saved value can be split
 * again. SaveLegalBasis does not call checkLegalBasis, so a caller has to run the check first.
 */
#include "donations/LegalBasis.h"

#include "platform/InstallSettings.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

const QString kSeparator = QString::fromUtf16(kLegalBasisSeparator);

} // namespace

std::optional<LegalBasisChoice> splitLegalBasis(const QString& value)
{
    const qsizetype at = value.indexOf(kSeparator);
    if (at < 0)
        return std::nullopt;
    // For "10 | A | B", at is 2, rest is "A | B" and next is 1, which gives the code "10" and the
    // text "A".
    const QString rest = value.mid(at + kSeparator.size());
    const qsizetype next = rest.indexOf(kSeparator);
    return LegalBasisChoice{value.left(at), next < 0 ? rest : rest.left(next)};
}

std::optional<LegalBasisChoice> ReadLegalBasis(core::Database& db)
{
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client.ok())
        return std::nullopt;
    core::Recordset rs;
    // With several 'lawcode' rows the one with the lowest cboinx counts.
    db.OpenRecordset(u"SELECT combotext FROM "_s + client.value()
                         + u".comboload WHERE combodivide = 'lawcode' ORDER BY cboinx LIMIT 1"_s,
                     {}, rs);
    if (rs.EOF_())
        return std::nullopt;
    return splitLegalBasis(rs.text(0));
}

QString legalBasisTooLongText()
{
    return u"근거법령은 "_s + QString::number(kLegalBasisMaxLength) + u"자 이내로 입력하십시오."_s;
}

QStringList ListLegalBasisCatalogue(core::Database& db)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT dr_law_code, dr_lawtxt FROM dornsystem.donation_regulations"_s, {}, rs);
    QStringList entries;
    for (; !rs.EOF_(); rs.MoveNext())
        entries << rs.text(0) + kSeparator + rs.text(1);
    return entries;
}

// The first failing test gives the message. Blank means blank after trimming, '~' is looked for in
// the text but not in the code, and a text of 60 UTF-16 units passes where 61 is refused.
std::optional<QString> checkLegalBasis(bool entryChosen, const LegalBasisChoice& choice)
{
    if (!entryChosen || choice.text.trimmed().isEmpty() || choice.code.trimmed().isEmpty())
        return u"설정하신 근거법령 정보가 부족하여 설정할 수 없습니다.\n"
               u"선택하신 데이터를 다시한번 확인해주시기 바랍니다."_s;
    if (choice.text.contains(u'~'))
        return u"선택하신 근거 법령 코드는 여러 법령에서 사용되는 코드입니다.\n"
               u"[~] 부분의 내용을 제거 후 알맞은 법령을 기입해주시기 바랍니다."_s;
    // The text is stamped on the donors of every later run as it stands.
    if (choice.text.size() > kLegalBasisMaxLength)
        return legalBasisTooLongText();
    return std::nullopt;
}

void SaveLegalBasis(core::Database& db, const LegalBasisChoice& choice)
{
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client.ok())
        return;
    const QString table = client.value() + u".comboload"_s;
    const QString value = choice.code + kSeparator + choice.text;
    // The count chooses between INSERT and UPDATE. The UPDATE has no limit, so ReadLegalBasis
    // finds the new value whichever row comes first.
    const qlonglong rows =
        db.QueryValue(u"SELECT COUNT(*) FROM "_s + table + u" WHERE combodivide = 'lawcode'"_s).toLongLong();
    if (rows == 0)
        db.ExecuteSql(u"INSERT INTO "_s + table + u" (combodivide, combotext, combodata) VALUES ('lawcode', ?, '0')"_s,
                      {value});
    else
        db.ExecuteSql(u"UPDATE "_s + table + u" SET combotext = ?, combodata = '0' WHERE combodivide = 'lawcode'"_s,
                      {value});
}

QString legalBasisHelpPageUrl(const platform::InstallSettings& install)
{
    return install.webBase + u"/dornkelt/etc_load/gifttax_ordinance_all.htm"_s;
}

} // namespace velto::donations
