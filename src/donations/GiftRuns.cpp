/*
 * Issues donation receipts through a server script and lists, searches, prints and deletes the
 * resulting runs. A run is a giftbill row, and its donors are the giftsubbill rows whose rep_inx
 * equals its giftinx. issueGiftRun ties the parts together: it records the call with the highest
 * run so far, requests the address built by giftIssueUrl, and then stamps the legal basis on a
 * newer run. ListGiftRuns reads the same call records to mark runs of uncertain origin. The
 * remaining functions prepare choices, checks and texts for the forms.
 */
#include "donations/GiftRuns.h"

#include "platform/InstallSettings.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/ScriptCalls.h"
#include "shared/ServerScript.h"

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

QString clientDb(core::Database& db)
{
    return db.session().clientDatabase();
}

// Guards the functions that take a run number as grid text, so that a blank or a title is not
// converted to a number.
bool isRunNumber(const QString& run)
{
    return !run.isEmpty() && shared::IsDigits(run);
}

// The key of this call in the script call table. issueGiftRun writes it and ListGiftRuns looks it
// up, so both must use the same word.
const QString kIssueCall = u"giftissue"_s;

QString issueSubject()
{
    return u"기부금영수증 발행"_s;
}

} // namespace

// Each entry starts with its code in brackets; savetxtOf relies on the two digits at positions 1
// and 2.
const QList<ReceiptCode>& receiptCodes()
{
    static const QList<ReceiptCode> codes{
        {u"[10]특례기부금"_s, u"「소득세법」 제34조제2항에 따른 기부금"_s},
        {u"[20]정치자금기부금"_s, u"「조세특례제한법」 제76조에 따른 기부금"_s},
        {u"[40]일반기부금"_s, u"「소득세법」 제34조제3항(종교단체 기부금 제외)에 따른 기부금"_s},
        {u"[41]종교단체기부금"_s, u"「소득세법」 제34조제3항에 따른 기부금 중 종교단체기부금"_s},
        {u"[42]우리사주조합기부금"_s, u"「조세특례제한법」 제88조의4에 따른 기부금"_s},
        {u"[50]공제제외"_s, u"필요경비(손금) 및 소득공제금액대상에 해당되지 않는 기부금"_s},
    };
    return codes;
}

IssueDates openingDates(const QDate& today)
{
    // The day before the first of this month. On 2024-03-15 the period is 2024-01-01 to
    // 2024-02-29; on 2024-01-10 it falls wholly in the year before, 2023-01-01 to 2023-12-31.
    const QDate lastOfPrevious = QDate(today.year(), today.month(), 1).addDays(-1);
    return {QDate(lastOfPrevious.year(), 1, 1), lastOfPrevious, today};
}

// With several matching entries the one with the lowest cboinx counts.
QString readDonationReceiptCode(core::Database& db)
{
    return db
        .QueryValue(u"SELECT combodata FROM "_s + clientDb(db)
                    + u".comboload WHERE combodivide = 'tallysheet' AND combotext = '기부금영수증' "
                      u"ORDER BY cboinx LIMIT 1"_s)
        .toString();
}

QString noDonationReceiptCodeText()
{
    return u"영수처리방식에 [기부금영수증] 이 없습니다."_s;
}

// One of the three grounds is enough. A permit that is blank or not a number converts to 0 and so
// does not count, and the welfare flag must be exactly "Y".
bool welfareSheetsOffered(const QString& excelIdPermit, bool supportMode, const QString& welfareUse)
{
    return excelIdPermit.trimmed().toDouble() != 0 || supportMode || welfareUse == u"Y"_s;
}

QString readWelfareUse(core::Database& db)
{
    return db
        .QueryValue(u"SELECT welfare_use FROM dornsystem.admin_company WHERE inx = ?"_s,
                    {qint64(db.session().CompanyIndex)})
        .toString();
}

// The first check that fails decides the answer, so the order sets which message the user sees.
YearEndCheck checkYearEndHandOver(const QString& runNumber, qint64 runCount, const QString& writtenDay,
                                  const QString& code)
{
    if (!isRunNumber(runNumber))
        return YearEndCheck::Nothing;
    if (runCount <= 0)
        return YearEndCheck::NoRuns;
    // Only the year is read, so "2011-01-01" and "20110101" both pass. A blank day converts to 0
    // and is refused as too early.
    if (writtenDay.left(4).toInt() < 2011)
        return YearEndCheck::Before2011;
    // Not the same set as receiptCodes: 50 can be issued but is refused here, while 30 and 31 are
    // accepted without being offered there.
    static const QList<int> accepted{10, 20, 30, 31, 40, 41, 42};
    if (!accepted.contains(code.trimmed().toInt()))
        return YearEndCheck::UnsupportedCode;
    return YearEndCheck::Open;
}

// Nothing and Open have no message and give an empty text.
QString yearEndCheckText(YearEndCheck check)
{
    switch (check) {
    case YearEndCheck::NoRuns:
        return u"소득공제파일을 생성할 선택된 내역이 없습니다."_s;
    case YearEndCheck::Before2011:
        return u"2011년 01월 01일이후의 기부금영수증만 소득공제용파일로 생성할 수 있습니다."_s;
    case YearEndCheck::UnsupportedCode:
        return u"지원하지 않는 기부금영수증 코드입니다. 도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
    default:
        return {};
    }
}

// Builds a bracketed list for the address, one entry per chosen state: two states give "(a,b)".
// With none chosen it is empty rather than "()".
QString memberStatesText(const IssueChoices& c)
{
    QStringList states;
    if (c.normal)
        states << shared::MemberState::Normal;
    if (c.cancelled)
        states << shared::MemberState::Cancelled;
    if (c.held)
        states << shared::MemberState::OnHold;
    return states.isEmpty() ? QString() : u"("_s + states.join(u',') + u")"_s;
}

// Used both for the address and for the stamp on the new run, so the server and the database get
// the same one-line text.
QString issueLegalBasis(const QString& text)
{
    QString basis = text.trimmed();
    basis.remove(u"\r\n"_s);
    basis.remove(u'\r');
    basis.remove(u'\n');
    return basis;
}

// The leading part is the bare code: "[10]특례기부금" starts with 10.
QString savetxtOf(const QString& codeEntry)
{
    return codeEntry.mid(1, 2) + shared::UrlEncodeUtf8(codeEntry).mid(4);
}

QString workstationTime(const QDateTime& now)
{
    const QTime t = now.time();
    // Twelve-hour clock without a leading zero: hour 0 and hour 12 both show as 12, and 13 shows
    // as 1. 2024-03-05 13:04:09 becomes "2024-03-05 오후 1:04:09".
    const int hour12 = t.hour() % 12 == 0 ? 12 : t.hour() % 12;
    return now.date().toString(u"yyyy-MM-dd"_s) + (t.hour() < 12 ? u" 오전 "_s : u" 오후 "_s) + QString::number(hour12)
           + t.toString(u":mm:ss"_s);
}

// The period is two dates joined without a separator: 2024-01-01 to 2024-02-29 becomes
// "24-01-0124-02-29". The written day has the form 20240315 instead, and the yes/no choices travel
// as 1 or 0.
QString giftIssueUrl(const platform::InstallSettings& install, const core::SessionState& s, const QString& billCode,
                     const IssueChoices& c, const QDateTime& pcNow)
{
    const QString ymd = u"yy-MM-dd"_s;
    return install.webBase + u"/dornkelt/cs_load/bill_exp00_sumpay.php?loginid="_s + QString::number(s.CompanyIndex)
           + u"&loginno="_s + s.CompanyNumber + u"&billcode="_s + billCode + u"&rundate="_s + c.from.toString(ymd)
           + c.to.toString(ymd) + u"&savedate="_s + c.written.toString(u"yyyyMMdd"_s) + u"&savetxt="_s
           + savetxtOf(c.codeEntry) + u"&n0="_s + (c.byCollections ? u"1"_s : u"0"_s) + u"&n1="_s
           + (c.recreate ? u"1"_s : u"0"_s) + u"&n2="_s + memberStatesText(c) + u"&n3="_s
           + shared::UrlEncodeUtf8(issueLegalBasis(c.legalBasis)) + u"&n5="_s + (c.mergeMonthly ? u"1"_s : u"0"_s)
           + u"&n4="_s + shared::UrlEncodeUtf8(workstationTime(pcNow));
}

QString issueQuestion()
{
    return u"설정한 값으로 기부금영수증을 발행 하시겠습니까?"_s;
}

QString noMemberStateText()
{
    return u"발행대상을 선택 하십시오."_s;
}

QString emptyLegalBasisQuestion()
{
    return u"기부금공제대상 기부금단체 근거법령을 공란으로 발행 하시겠습니까?"_s;
}

QString connectionFailedText()
{
    return u"기부금영수증 발행 시스템 연결 실패. 잠시후 다시 시도 하십시요."_s;
}

// issueGiftRun compares the server's whole answer with this text, so it must match to the last
// character.
QString zeroRunsAnswer()
{
    return u"기부금영수증이 0건 생성되었습니다."_s;
}

// Gives 0 for a table without runs, so the first run ever made still counts as newer.
qint64 highestRun(core::Database& db)
{
    return db.QueryValue(u"SELECT IFNULL(MAX(giftinx), 0) FROM "_s + clientDb(db) + u".giftbill"_s).toLongLong();
}

// Writes only when a run above runBefore exists. Without that test an issue that made nothing
// would overwrite the legal basis of an older run.
bool stampNewRun(core::Database& db, qint64 runBefore, const QString& legalBasis)
{
    const qint64 newest = highestRun(db);
    if (newest <= runBefore)
        return false;
    db.ExecuteSql(u"UPDATE "_s + clientDb(db) + u".giftsubbill SET in_ordinance = ? WHERE rep_inx = ?"_s,
                  {legalBasis, newest});
    return true;
}

// The order matters: lock, record, request, settle. The record is committed before the request, so
// an issue whose outcome stays unknown leaves a trace that blocks the next try.
IssueOutcome issueGiftRun(core::Database& db, const QString& billCode, const IssueChoices& c)
{
    const core::SessionState& s = db.session();
    core::AppContext& context = db.context();
    shared::ensureScriptCallRecords(db);
    // Held until the function returns, request included, so two issues for the same client cannot
    // both take the same highest run as their starting point.
    const core::NamedLock lock(db, core::NamedLock::forTable(s.ClientNumber, u"giftbill"_s));
    if (!lock.acquired())
        return {lock.refusal(shared::callBusyText(issueSubject()))};
    QString key;
    {
        // Looking for an earlier record, reading the highest run and writing the new record form
        // one transaction.
        core::Transaction tx(db);
        const bool held =
            db.QueryValue(u"SELECT 1 FROM "_s + shared::scriptCallTable(s) + u" WHERE script = ? LIMIT 1"_s,
                          {kIssueCall})
                .isValid();
        // Only a run newer than this one is the issue's own.
        key = QString::number(highestRun(db));
        // An open record of an earlier issue, or a record that could not be written, ends the
        // issue before the server is asked.
        if (held || !shared::recordScriptCall(db, kIssueCall, key)) {
            tx.rollback();
            return {shared::heldCallText(issueSubject())};
        }
        tx.commit();
    }

    shared::ServerAnswer answer =
        shared::HttpGetText(context.clock(), giftIssueUrl(context.install(), s, billCode, c, context.clock().pcNow()));
    answer.requireText();
    // The recorded key is also the lower limit for the stamp. An answer of zero runs made nothing,
    // so there is nothing to stamp.
    shared::settleScriptCall(db, kIssueCall, key, issueSubject(), answer, [&] {
        if (answer.ok && answer.text != zeroRunsAnswer())
            stampNewRun(db, key.toLongLong(), issueLegalBasis(c.legalBasis));
    });
    // Tested before the plain failure, whose text invites the user to try again; after an unknown
    // outcome the run may already exist.
    if (answer.unknown())
        return {shared::unknownOutcomeText(issueSubject()), false, true};
    if (!answer.ok)
        return {connectionFailedText()};
    return {answer.text, true, true};
}

// The position is the yearChoice of ListGiftRuns: 0 to 5 are years back, 6 is ten years and 7 is
// everything.
QStringList runYearChoices()
{
    return {u"금년"_s, u"1년 전"_s, u"2년 전"_s, u"3년 전"_s, u"4년 전"_s, u"5년 전"_s, u"10년 전"_s, u"전체"_s};
}

// Counts the runs of all years, whatever year the list shows.
qint64 countGiftRuns(core::Database& db)
{
    return db.QueryValue(u"SELECT COUNT(*) FROM "_s + clientDb(db) + u".giftbill"_s).toLongLong();
}

// Titles, widths and alignments are parallel lists in the column order of the select in
// ListGiftRuns. The last column, the run number, has width 0: it is there for the code, not for
// the user.
QList<core::GridColumn> runColumns()
{
    // 수금일자 holds the run's period ("yyyy-mm-dd ~ yyyy-mm-dd"): widened from
    // 2000 so that it reads whole; the other columns keep their design widths.
    return channels::gridColumns({u"수금일자"_s, u"작성일자"_s, u"고객수"_s, u"발행건수"_s, u"처리건수"_s, u"금액"_s,
                                  u"유형"_s, u"코드"_s, u"구분"_s, u"번호"_s},
                                 u"2700,1400,1200,1200,1200,1600,1800,800,800,0"_s, u"4,4,7,7,7,7,1,4,4,1"_s);
}

channels::Listing ListGiftRuns(core::Database& db, int yearChoice)
{
    channels::Listing list;
    // The values must follow the order of the placeholders: script name, mark, then the year. The
    // lowest key is taken as a number because as text "12" would sort before "9". With no recorded
    // call the minimum is NULL, the comparison is not true, and the run shows '금전'.
    list.columns = runColumns();
    // A run made after the highest run of an issue whose outcome is unknown may be that issue's.
    core::SqlValues values{kIssueCall, shared::heldMark()};
    QString where;
    // Choice 6 stands for 10 years. Choice 7, or no choice at -1, adds no condition. In 2024
    // choice 2 lists runs written from 2022 on.
    if (yearChoice >= 0 && yearChoice <= 6) {
        where = u" WHERE LEFT(rep_day, 4) >= YEAR(CURDATE()) - ?"_s;
        values << (yearChoice == 6 ? 10 : yearChoice);
    }
    db.OpenRecordset(u"SELECT cre_day, CONCAT(SUBSTRING(rep_day, 1, 4), '-', SUBSTRING(rep_day, 5, 2), '-', "
                     u"SUBSTRING(rep_day, 7, 2)), FORMAT(usercnt, 0), FORMAT(proscnt, 0), FORMAT(inputcnt, 0), "
                     u"FORMAT(inputpay, 0), a1, b1, IF(giftinx > (SELECT MIN(CAST(callkey AS UNSIGNED)) FROM "_s
                         + shared::scriptCallTable(db.session())
                         + u" WHERE script = ?), ?, '금전'), LPAD(giftinx, 10, '0') FROM "_s + clientDb(db)
                         + u".giftbill"_s + where + u" ORDER BY giftinx DESC"_s,
                     values, list.rs);
    return list;
}

// Same order as the columns in donorSearchColumn; a change in one list needs the same change in
// the other.
QStringList donorSearchFields()
{
    return {u"상호"_s, u"고객명"_s, u"사업자번호"_s, u"주민번호"_s, u"주소"_s, u"납부자번호"_s};
}

// The name goes into the statement as text, where no placeholder can stand, so it is picked from a
// fixed list. An index outside the list gives an empty name.
QString donorSearchColumn(int field)
{
    static const QStringList columns{u"out_company"_s, u"out_name"_s,    u"out_no"_s,
                                     u"out_jumin"_s,   u"out_address"_s, u"out_key"_s};
    return field >= 0 && field < columns.size() ? columns[field] : QString();
}

// Quotes go first, so blanks that stood inside them are trimmed as well.
QString cleanDonorSearchText(const QString& text)
{
    QString cleaned = text;
    cleaned.remove(u'"');
    cleaned.remove(u'\'');
    return cleaned.trimmed();
}

// The label view adds two columns of width 0, in the order in which donorListStatement appends
// them to its select.
QList<core::GridColumn> donorColumns(DonorView view)
{
    QStringList titles{u"페이지"_s,   u"관리번호"_s, u"납부자번호"_s, u"사업자번호"_s, u"상호"_s,
                       u"주민번호"_s, u"고객명"_s,   u"건수"_s,       u"금액"_s,       u"주소"_s};
    if (view == DonorView::Labels)
        titles << u"우편번호"_s << u"외부참조키"_s;
    return channels::gridColumns(titles, u"800,1500,1200,1400,1600,2000,1400,800,1400,5000,0,0"_s,
                                 u"7,1,1,1,1,1,1,7,7,1,1,1"_s);
}

// Builds text and values together, so each placeholder gets its value in order: the run first,
// then the search text. A search that is set needs a field that donorSearchColumn knows. The payer
// number must match exactly, while the other fields match anywhere in the text. Row numbers are
// given after filtering, so a filtered list still counts from 1.
DonorStatement donorListStatement(const QString& clientDb, qint64 run, DonorView view, const DonorSearch& search)
{
    DonorStatement st;
    QString where = u" WHERE rep_inx = ?"_s;
    st.values << run;
    if (view == DonorView::Labels)
        where += u" AND IFNULL(out_address, '') <> ''"_s;
    if (search.isSet()) {
        const QString column = donorSearchColumn(search.field);
        // A % or _ typed by the user keeps its wildcard meaning, as in the member search.
        where += column == u"out_key"_s ? u" AND out_key = ?"_s : u" AND "_s + column + u" LIKE CONCAT('%', ?, '%')"_s;
        st.values << search.text;
    }
    const QString labelColumns = view == DonorView::Labels ? u", out_zipcode, out_ext_key"_s : QString();
    st.sql = u"SELECT ROW_NUMBER() OVER (ORDER BY subinx), LPAD(subinx, 10, '0'), out_key, out_no, out_company, "
             u"out_jumin, out_name, gift_cnt, FORMAT(gift_sum, 0), out_address"_s
             + labelColumns + u" FROM "_s + clientDb + u".giftsubbill"_s + where + u" ORDER BY subinx"_s;
    return st;
}

// Without a valid run number the columns come back with no query made, so the grid can still show
// its titles.
channels::Listing ListGiftDonors(core::Database& db, const QString& runNumber, DonorView view,
                                 const DonorSearch& search)
{
    channels::Listing list;
    list.columns = donorColumns(view);
    if (!isRunNumber(runNumber))
        return list;
    const DonorStatement st = donorListStatement(clientDb(db), runNumber.toLongLong(), view, search);
    db.OpenRecordset(st.sql, st.values, list.rs);
    return list;
}

QString deleteQuestion()
{
    return u"선택된 내역을 삭제 하시겠습니까?"_s;
}

void DeleteGiftRun(core::Database& db, const QString& runNumber, const QString& period)
{
    if (!isRunNumber(runNumber))
        return;
    const QString client = clientDb(db);
    const qint64 run = runNumber.toLongLong();
    // The reset of the payments and both deletes are committed together, so a run cannot lose its
    // giftbill row and keep its donor rows.
    core::Transaction transaction(db);
    db.ExecuteSql(u"UPDATE "_s + client
                      + u".pay_pross SET bill_div = '0' WHERE bill_div = '6' AND signdate BETWEEN ? AND ?"_s,
                  {period.mid(0, 8), period.mid(11, 8)});
    db.ExecuteSql(u"DELETE FROM "_s + client + u".giftbill WHERE giftinx = ?"_s, {run});
    db.ExecuteSql(u"DELETE FROM "_s + client + u".giftsubbill WHERE rep_inx = ?"_s, {run});
    transaction.commit();
}

// The run number is always sent, the search only when one is set. Unlike the issue address, these
// values use the ANSI encoding.
QList<std::pair<QString, QByteArray>> printFields(const QString& runNumber, const DonorSearch& search)
{
    QList<std::pair<QString, QByteArray>> fields{{u"rep_inx"_s, runNumber.toLatin1()}};
    if (search.isSet()) {
        fields.append({u"search_field"_s, shared::UrlEncodeAnsi(donorSearchColumn(search.field)).toLatin1()});
        fields.append({u"search_text"_s, shared::UrlEncodeAnsi(search.text).toLatin1()});
    }
    return fields;
}

QString noSmsTargetText()
{
    return u"SMS 대상이 없습니다."_s;
}

QString noLabelTargetText()
{
    return u"인쇄 대상이 없습니다."_s;
}

// Zero-based index of the last column to export. The label view with 12 columns ends at 10, the
// postcode, and leaves out the external key; the other view with 10 columns ends at 9, the
// address.
int donorExportLastColumn(int columns, DonorView view)
{
    return view == DonorView::Labels ? columns - 2 : columns - 1;
}

} // namespace velto::donations
