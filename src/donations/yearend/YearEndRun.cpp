/*
 * Supplies what a year-end screen needs around making a file: the run's date and code, the legal
 * codes, the message texts and the scratch table. The run query and the table creation work in the
 * client database named by the session, and do nothing when that name is empty. ReadYearEndRun
 * returns both fields as text, the form in which yearEndFileDate and yearEndCodeAccepted take
 * them. No result is kept between calls.
 */
#include "donations/yearend/YearEndRun.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::donations {

QVariant runKey(const QString& runNumber)
{
    bool ok = false;
    const qlonglong key = runNumber.trimmed().toLongLong(&ok);
    // Text that is no 64-bit integer, overflow included, is bound as trimmed text instead.
    return ok ? QVariant(key) : QVariant(runNumber.trimmed());
}

std::optional<YearEndRun> ReadYearEndRun(core::Database& db, const QString& runNumber)
{
    const QString clientDb = db.session().clientDatabase();
    // The database name is joined into the SQL because a placeholder cannot stand for an
    // identifier; an empty one would leave ".giftbill".
    if (clientDb.isEmpty() || runNumber.trimmed().isEmpty())
        return std::nullopt;
    core::Recordset rs;
    db.OpenRecordset(u"SELECT rep_day, b1 FROM "_s + clientDb + u".giftbill WHERE giftinx = ?"_s, {runKey(runNumber)},
                     rs);
    if (rs.EOF_())
        return std::nullopt;
    return YearEndRun{rs.text(0), rs.text(1)};
}

bool yearEndCodeAccepted(const QString& code)
{
    static const QStringList accepted = {u"10"_s, u"20"_s, u"30"_s, u"31"_s, u"40"_s, u"41"_s, u"42"_s};
    return accepted.contains(code);
}

QDate yearEndFileDate(const QString& repDay)
{
    // "20240131" gives 2024, 1, 31; a missing or non-numeric part gives 0, which makes the QDate
    // invalid.
    return QDate(repDay.left(4).toInt(), repDay.mid(4, 2).toInt(), repDay.mid(6, 2).toInt());
}

QList<LegalCodeEntry> ReadLegalCodes(core::Database& db)
{
    QList<LegalCodeEntry> codes;
    core::Recordset rs;
    db.OpenRecordset(u"SELECT dr_inx, dr_law_code, dr_lawtxt FROM dornsystem.donation_regulations"_s, {}, rs);
    // The order turns round here: dr_inx is column 0 but the entry's second member.
    for (; !rs.EOF_(); rs.MoveNext())
        codes.append({rs.text(1), rs.number(0)});
    return codes;
}

QStringList yearEndFileKinds()
{
    return {u"엑셀서식(연말정산)"_s, u"엑셀서식(전자기부금)"_s, u"엑셀보관용"_s};
}

QString yearEndNoCodeText()
{
    return u"선택된 근거법령코드가 없습니다.\r\n\r\n근거법령코드표를 참조하여 선택해주시기바랍니다."_s;
}

QString yearEndConfirmText(YearEndFileKind kind, qint64 ticked)
{
    QString kindText;
    switch (kind) {
    case YearEndFileKind::YearEndForm:
        kindText = u"연말정산간소화 소득공제 엑셀서식 "_s;
        break;
    case YearEndFileKind::EReceiptForm:
        kindText = u"전자기부금영수증 엑셀서식 "_s;
        break;
    case YearEndFileKind::KeepCopy:
        kindText = u"기부금영수증 엑셀보관용 "_s;
        break;
    }
    return u"총 '"_s + QString::number(ticked) + u"' 건의 "_s + kindText
           + u"파일을 생성합니다.\r\n\r\n진행하시겠습니까?"_s;
}

void CreateGiftScratch(core::Database& db)
{
    const QString clientDb = db.session().clientDatabase();
    if (clientDb.isEmpty())
        return;
    // An existing table keeps its rows and definition, so a repeated call changes nothing.
    db.ExecuteSql(u"CREATE TABLE IF NOT EXISTS "_s + clientDb
                  + u".giftbill_l01 ("
                    u"gl_inx bigint(10) NOT NULL AUTO_INCREMENT, "
                    u"gl_jumin varchar(16) NOT NULL DEFAULT '', "
                    u"gl_name varchar(32) NOT NULL DEFAULT '', "
                    u"gl_date varchar(10) NOT NULL DEFAULT '', "
                    u"gl_pay bigint(10) NOT NULL DEFAULT '0', "
                    u"PRIMARY KEY (gl_inx), KEY gl_jumin (gl_jumin)"
                    u") ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci"_s);
}

} // namespace velto::donations
