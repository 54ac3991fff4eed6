/*
 * Supplies the EI13 list screen with its opening period, counts, columns and rows, and releases a
 * finished file for sending. The row queries go through rowsOf, which pairs a SELECT with a column
 * list, so the two must keep the same number and order of columns. Apart from releaseEi13, which
 * moves the file's row and its queue rows in one transaction, the database functions here just
 * read.
 */
#include "kftcfiles/ei13/Ei13List.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/MemberCodes.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

// Matches the '%y-%m-%d' text the queries make of makedate. BETWEEN compares the two as text,
// which follows date order because each part has two digits with the year first.
QString fileDay(const QDate& date)
{
    return date.toString(u"yy-MM-dd"_s);
}

QList<QStringList> rowsOf(core::Database& db, const QString& sql, const core::SqlValues& values,
                          const QList<core::GridColumn>& columns)
{
    core::Recordset rs;
    db.OpenRecordset(sql, values, rs);
    return core::gridTexts(rs, columns);
}

} // namespace

Ei13Period ei13OpeningPeriod(const QDate& today)
{
    // Reckoning from the first of next month avoids uneven month lengths: 15 March 2024 gives 1
    // April, hence 1 December 2023 to 31 March 2024.
    const QDate nextFirst = QDate(today.year(), today.month(), 1).addMonths(1);
    return {nextFirst.addMonths(-4), nextFirst.addDays(-1)};
}

// Members leave this count once a run marks their agreement as sent ('2').
qint64 pendingEvidenceCount(core::Database& db)
{
    return db
        .QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase() + u".member_user WHERE `remove` = "_s
                    + shared::sqlCode(shared::MemberState::Normal) + u" AND settle_accounts = '1' AND cms_status = "_s
                    + shared::sqlCode(shared::CmsStatus::New) + u" AND cms_agree_status = '1'"_s)
        .toLongLong();
}

int localEvidenceCount(const QString& folder)
{
    const QStringList patterns = {u"*.jpg"_s, u"*.jpeg"_s, u"*.gif"_s, u"*.tif"_s,
                                  u"*.mp3"_s, u"*.wav"_s,  u"*.wma"_s, u"*.pdf"_s};
    // QDir matches name filters without regard to case by default, so "A.JPG" counts too.
    // Subfolders are not searched, and a folder that does not exist gives 0.
    QDir dir(folder);
    dir.setNameFilters(patterns);
    dir.setFilter(QDir::Files);
    return static_cast<int>(dir.entryList().size());
}

QList<core::GridColumn> ei13FileColumns()
{
    // The order is that of the Ei13Column enum; the last column, of width 0, carries the raw
    // send_stat.
    return {{u"파일명"_s, 1400, 4, -1, {}},
            {u"전체건수"_s, 1200, 7, -1, {}},
            {u"처리상태"_s, 1500, 1, -1, {}},
            {u"생성일자"_s, 1800, 4, -1, {}},
            {QString(), 0, 1, -1, {}}};
}

QList<QStringList> ei13FileRows(core::Database& db, const Ei13Period& period)
{
    // Sorting by the code puts '0', the unsent files, on top. A code the CASE does not list, such
    // as '3', shows an empty state.
    return rowsOf(db,
                  u"SELECT filename, total_cnt, CASE send_stat WHEN '0' THEN '파일송신 전' WHEN '1' THEN '파일송신 중' "
                  u"WHEN '2' THEN '송신결과 확인중' WHEN '4' THEN '파일송신 실패' WHEN '5' THEN '파일처리 완료' ELSE "
                  u"'' END, FROM_UNIXTIME(makedate, '%Y-%m-%d %H:%i:%s'), send_stat FROM "_s
                      + db.session().clientDatabase()
                      + u".ei13 WHERE FROM_UNIXTIME(makedate, '%y-%m-%d') BETWEEN ? AND ? ORDER BY send_stat, "
                        u"makedate DESC"_s,
                  {fileDay(period.from), fileDay(period.to)}, ei13FileColumns());
}

qint64 ei13FileCount(core::Database& db, const Ei13Period& period)
{
    // Keep this condition equal to the one in ei13FileRows, or the count will not fit the list.
    return db
        .QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase()
                        + u".ei13 WHERE FROM_UNIXTIME(makedate, '%y-%m-%d') BETWEEN ? AND ?"_s,
                    {fileDay(period.from), fileDay(period.to)})
        .toLongLong();
}

QList<core::GridColumn> ei13DetailColumns()
{
    return {{u"고객명"_s, 1800, 1, -1, {}},     {u"상호"_s, 1800, 1, -1, {}},   {u"납부자번호"_s, 1200, 4, -1, {}},
            {u"외부참조키"_s, 1400, 1, -1, {}}, {u"은행명"_s, 1400, 1, -1, {}}, {u"계좌번호"_s, 1600, 1, -1, {}},
            {u"예금주명"_s, 1800, 1, -1, {}},   {u"신청일"_s, 1000, 4, -1, {}}};
}

QList<QStringList> ei13DetailRows(core::Database& db, const QString& fileName)
{
    const core::SessionState& s = db.session();
    QString bank = s.CodeCaseSql[6].trimmed();
    // The session's expression reads the member's present bank code. Pointing it at file_ei13
    // shows the bank recorded with the line, even when the member is gone. Without an expression
    // an empty literal keeps the column in its place.
    bank = bank.isEmpty() ? u"''"_s : QString(bank).replace(u"member_user.bank_code"_s, u"file_ei13.bank_code"_s);
    const QString clientDb = s.clientDatabase();
    // fileName.mid(4) turns "EI13240305" into "240305", the form in which the writers pass the
    // date to the batch. The CONCAT puts one apostrophe before the outside key, so 0012 arrives as
    // '0012.
    return rowsOf(db,
                  u"SELECT member_user.username, member_user.client_company, file_ei13.user_no, "
                  u"IF(member_user.member_inx IS NULL, '', CONCAT('''', IFNULL(member_user.ext_key, ''))), "_s
                      + bank + u", file_ei13.account_no, member_user.account_name, file_ei13.sign_date FROM "_s
                      + clientDb + u".file_ei13 LEFT JOIN "_s + clientDb
                      + u".member_user ON file_ei13.user_no = member_user.member_inx WHERE file_ei13.reg_date = ? "
                        u"ORDER BY file_ei13.seq_num DESC"_s,
                  {fileName.mid(4)}, ei13DetailColumns());
}

QString releaseEi13(core::Database& db, const QDate& ei13Date, int pcHour)
{
    const core::SessionState& s = db.session();
    const QString name = u"EI13"_s + ei13Date.toString(u"yyMMdd"_s);
    const QString clientDb = s.clientDatabase();
    core::Transaction unit(db);
    // Both are claims: only rows still unsent move, so a second press releases nothing.
    const int64_t claimed = db.ExecuteSql(
        u"UPDATE "_s + clientDb + u".ei13 SET send_stat = '1' WHERE filename = ? AND send_stat = '0'"_s, {name});
    // Returning without a commit is enough, as no row has been changed.
    if (claimed == 0)
        return u"전송할 파일이 없습니다."_s;
    // The queue table lies outside the client's database, and file names are made of the date
    // alone, so cominx limits the release to this client's rows.
    db.ExecuteSql(u"UPDATE ravo.agreefilerun SET stat = '1' WHERE filename = ? AND cominx = ? AND stat = '0'"_s,
                  {name, QString::number(s.CompanyIndex)});
    unit.commit();
    QString text = u"["_s + name + u"] 파일을 전송하였습니다."_s;
    if (pcHour > 11)
        text += u"\r\n※ 오후에 송신한 파일은 다음날 새벽에 송신됩니다."_s;
    return text;
}

} // namespace velto::kftcfiles
