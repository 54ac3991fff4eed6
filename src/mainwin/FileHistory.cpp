/*
 * Looks up one payer's lines in the EB13, EB21 or EB11 tables and returns a caption, grid columns
 * and rows. SearchFileHistory lets eb13, eb21 or eb11 describe the search as a KindQuery, then
 * builds a count query and a list query from the same FROM, WHERE and values. Select expressions
 * and grid columns come from one Column list, so their positions agree, and formatOf supplies the
 * cell formats that finish some values in code. Markers are positional: each builder must append
 * its values in the order in which its conditions stand in the text.
 */
#include "mainwin/FileHistory.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/ByteString.h"
#include "shared/CodeLists.h"
#include "shared/LoginScope.h"

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

using core::SqlValues;

// How a selected value becomes the cell text.
enum class Post { None, Mask, Branch, Channel };

// Keeps a grid column and the SQL expression that fills it together, so that adding or moving one
// moves the other.
struct Column
{
    const char16_t* title;
    int width;
    int alignment;
    QString expr;
    Post post = Post::None;
};

// The parts of one search, from which both the count and the list are put together. The values
// belong to WHERE alone: a marker in a column expression would come before them in the list query
// and shift every binding.
struct KindQuery
{
    QList<Column> columns;
    QString from;  // FROM and joins
    QString where; // period, member and client conditions; the markers of values
    SqlValues values;
    QString groupBy; // empty: one row per line
    QString orderBy;
    QString countExpr; // what the count counts
};

// Used only when searching by external key; otherwise SearchFileHistory sets the width to 0.
constexpr int kPayerColumnWidth = 1200;

// The bank-name fragment of the session applied to another table's bank code.
QString bankName(const core::SessionState& s, const QString& column)
{
    const QString& fragment = s.CodeCaseSql[shared::BankCase];
    // A literal NULL keeps the column in its place when the session has no bank names.
    if (fragment.isEmpty())
        return u"NULL"_s;
    // Works on a copy, since replace changes the string it is called on. The brackets keep the
    // fragment one expression inside a larger one.
    return u'(' + QString(fragment).replace(u"member_user.bank_code"_s, column) + u')';
}

// The member condition on a file's payer-number column; an empty key matches nothing.
// External keys collide across branches: a branch or agency login reaches the
// lines of its own members who hold the key, never another branch's.
QString memberCondition(const core::SessionState& s, const FileHistoryQuery& q, const QString& column,
                        SqlValues& values)
{
    if (q.basis == FileHistoryBasis::PayerNumber) {
        const std::optional<qlonglong> payer = payerNumberValue(q.card.payerNumber);
        // Adds no value because it has no marker; the value list must match the markers exactly.
        if (!payer)
            return u"1 = 0"_s;
        values.append(*payer);
        return column + u" = ?"_s;
    }
    const QString key = q.card.externalKey.trimmed();
    if (key.isEmpty())
        return u"1 = 0"_s;
    values.append(key);
    const shared::ScopeTerms scope = shared::loginScopeTerms(s);
    // The scope terms follow the key's marker in the subquery, so their values have to follow the
    // key as well.
    values.append(scope.values);
    return column + u" IN (SELECT member_inx FROM "_s + s.clientDatabase() + u".member_user WHERE ext_key = ?"_s
           + scope.sql + u')';
}

// Both ends belong to the period. The format must match the way the column stores its dates: 31
// May 2024 is "240531" as yyMMdd and "20240531" as yyyyMMdd. The two values are appended at once,
// so the returned text has to stand before any later condition.
QString periodCondition(const QString& column, const FileHistoryQuery& q, const QString& format, SqlValues& values)
{
    values.append(q.from.toString(format));
    values.append(q.to.toString(format));
    return column + u" >= ? AND "_s + column + u" <= ?"_s;
}

QString regKindWord(const QString& column)
{
    // Any code other than '1', NULL included, reads as 해지.
    return u"(CASE WHEN "_s + column + u" = '1' THEN '신규' ELSE '해지' END)"_s;
}

KindQuery eb13(const core::SessionState& s, const QString& db, const FileHistoryQuery& q)
{
    KindQuery k;
    const bool kftc = s.transfersDirectToKftc();
    const bool relay = s.transfersThroughRelay();
    // In direct mode an empty result code means no error is recorded, and the state is made of two
    // words: reg_kind '1' with pross_stat '1' gives "신규신청완료". A filled code shows its error text.
    // In other modes the line's own rp_err is shown.
    const QString status =
        kftc ? u"(CASE WHEN IFNULL(f.result_code, '') = '' THEN CONCAT("_s + regKindWord(u"f.reg_kind"_s)
                   + u", CASE WHEN e.pross_stat = '1' THEN '신청완료' ELSE '신청중' END) ELSE c.errtext END)"_s
             : u"f.rp_err"_s;
    k.columns = {
        {u"파일명", 1200, 4, u"CONCAT('EB13', f.reg_date)"_s},
        {u"구분", 700, 4, regKindWord(u"f.reg_kind"_s)},
        {u"처리상태", 3600, 1, status},
        {u"은행명", 1400, 1, bankName(s, u"f.bank_code"_s)},
        {u"계좌번호", 1600, 1, u"f.account_no"_s},
        {u"예금주번호", 1400, 1, u"f.id_no"_s, Post::Mask},
    };
    // The four certification columns exist for the relay mode only and go before the payer number,
    // which stays last.
    if (relay) {
        k.columns += {
            {u"회원인증방법", 1200, 4,
             u"(CASE f.certifi_kind WHEN '0' THEN '미선택' WHEN '1' THEN '휴대전화' WHEN '2' THEN 'FAX'"
             u" WHEN '3' THEN '동의서' WHEN '4' THEN '해당없음' ELSE '' END)"_s},
            {u"계좌주휴대폰", 1200, 1, u"f.user_phone"_s},
            {u"인증결과", 1200, 4,
             u"(CASE f.certifi_result WHEN 'Y' THEN '성공' WHEN 'I' THEN '처리중' WHEN 'F' THEN '실패'"
             u" WHEN 'Z' THEN '반려' WHEN 'P' THEN '해당없음' ELSE '' END)"_s},
            {u"인증결과메시지", 3000, 1, u"f.certifi_errmsg"_s},
        };
    }
    k.columns.append({u"납부자번호", kPayerColumnWidth, 4, u"f.user_no"_s});
    k.from = db + u".file_ea13 f"_s;
    // Aliases c and e are used only by the direct-mode status, so the joins are made only then.
    // SUBSTRING from 5 drops four characters: a filename "EB13240531" meets reg_date "240531". The
    // left joins keep lines that have no match.
    if (kftc) {
        k.from += u" LEFT JOIN dornsystem.error_code c ON f.result_code = c.code LEFT JOIN "_s + db
                  + u".ea13 e ON f.reg_date = SUBSTRING(e.filename, 5)"_s;
    }
    k.where = periodCondition(u"f.reg_date"_s, q, u"yyMMdd"_s, k.values);
    k.where += u" AND "_s + memberCondition(s, q, u"f.user_no"_s, k.values);
    k.orderBy = u"f.ea13_inx DESC"_s;
    k.countExpr = u"COUNT(*)"_s;
    return k;
}

// Gives one row per reg_date, so each column must be an aggregate or depend on reg_date alone.
KindQuery eb21(const core::SessionState& s, const QString& db, const FileHistoryQuery& q)
{
    KindQuery k;
    const QString applied = u"MAX(e.pross_stat) = '1'"_s;
    // A line with result 'N' is unpaid in full, one with 'P' by what div_amount leaves open. Take
    // 10000 with 'N', 10000 with 'P' and div_amount 4000, and 5000 with no result: 16000 is unpaid
    // of 25000, so 9000 counts as withdrawn once the file is applied. The withdrawn count is then
    // 2 and the failed count 1, as a 'P' line counts as withdrawn.
    const QString unpaid =
        u"SUM(CASE f.result WHEN 'N' THEN f.amount WHEN 'P' THEN f.amount - f.div_amount ELSE 0 END)"_s;
    // MAX picks a single text for the whole date, the greatest in sort order, when its lines
    // differ.
    const QString errors = s.transfersDirectToKftc()
                               ? u"MAX(CASE WHEN f.result = 'P' THEN '부분출금'"
                                 u" WHEN f.result = 'N' THEN IFNULL(NULLIF(c.errtext, ''), '출금오류(미등록된오류)')"
                                 u" WHEN e.pross_stat = '1' THEN '출금완료' ELSE '출금신청중' END)"_s
                               : u"MAX(f.rp_err)"_s;
    k.columns = {
        {u"파일명", 1200, 4, u"CONCAT('EB21', f.reg_date)"_s},
        {u"청구건수", 1000, 7, u"FORMAT(COUNT(*), 0)"_s},
        {u"청구금액", 1200, 7, u"FORMAT(SUM(f.amount), 0)"_s},
        {u"출금건수", 1000, 7,
         u"(CASE WHEN "_s + applied
             + u" THEN FORMAT(SUM(CASE WHEN IFNULL(f.result, '') <> 'N' THEN 1 ELSE 0 END), 0) ELSE '0' END)"_s},
        {u"출금액", 1200, 7,
         u"(CASE WHEN "_s + applied + u" THEN FORMAT(SUM(f.amount) - "_s + unpaid + u", 0) ELSE '0' END)"_s},
        {u"불능건수", 1000, 7, u"FORMAT(SUM(CASE WHEN f.result = 'N' THEN 1 ELSE 0 END), 0)"_s},
        {u"불능금액", 1200, 7, u"FORMAT("_s + unpaid + u", 0)"_s},
        {u"오류내역", 3600, 1, errors},
        {u"납부자번호", kPayerColumnWidth, 4, u"MAX(f.user_no)"_s},
    };
    // Joined in every mode, unlike in eb13, because the withdrawn figures need e.pross_stat.
    k.from = db + u".file_ea21 f LEFT JOIN dornsystem.error_code c ON f.result_code = c.code LEFT JOIN "_s + db
             + u".ea21 e ON f.reg_date = SUBSTRING(e.filename, 5)"_s;
    k.where = periodCondition(u"f.reg_date"_s, q, u"yyMMdd"_s, k.values);
    k.where += u" AND "_s + memberCondition(s, q, u"f.user_no"_s, k.values);
    k.groupBy = u"f.reg_date"_s;
    k.orderBy = u"MAX(f.ea21_inx) DESC"_s;
    // Counts dates, not lines, to agree with the grouped rows of the list.
    k.countExpr = u"COUNT(DISTINCT f.reg_date)"_s;
    return k;
}

QList<Column> eb11Columns(const QString& name, const QString& kind, const QString& status, const QString& bank,
                          const QString& account, const QString& holder, Post holderPost, const QString& record,
                          const QString& payer)
{
    // The same nine columns serve both transfer modes. The kind must stay second, because the
    // channel format reads it from there. An empty literal as record marks a source without raw
    // records: the branch and channel cells then stay blank instead of reporting missing channel
    // information.
    return {
        {u"파일명", 1200, 4, name},
        {u"구분", 1000, 4, kind},
        {u"처리상태", 3600, 1, status},
        {u"은행명", 1400, 1, bank},
        {u"계좌번호", 1600, 1, account},
        {u"예금주번호", 1400, 1, holder, holderPost},
        {u"취급점코드", 1400, 4, record, record == u"''"_s ? Post::None : Post::Branch},
        {u"접수채널", 2200, 4, record, record == u"''"_s ? Post::None : Post::Channel},
        {u"납부자번호", kPayerColumnWidth, 1, payer},
    };
}

KindQuery eb11(const core::SessionState& s, const QString& db, const FileHistoryQuery& q)
{
    KindQuery k;
    if (s.transfersThroughRelay()) {
        k.columns = eb11Columns(
            u"CONCAT('EB11', SUBSTRING(f.asc_reg_date, 3, 6))"_s,
            u"(CASE f.asc_reg_kind WHEN 'C' THEN '계좌변경' WHEN 'D' THEN '해지' ELSE '' END)"_s,
            u"(CASE f.asc_pross_status WHEN '0' THEN '처리전' WHEN '1' THEN '처리중' WHEN '2' THEN '처리대기중'"
            u" WHEN '3' THEN '처리완료' WHEN '4' THEN '처리불가' ELSE '' END)"_s,
            u"(CASE WHEN f.asc_reg_kind = 'D' THEN '' ELSE "_s + bankName(s, u"f.asc_new_bankcode"_s) + u" END)"_s,
            u"(CASE WHEN f.asc_reg_kind = 'D' THEN '' ELSE f.asc_new_account_no END)"_s, u"f.asc_id_no"_s, Post::None,
            u"''"_s, u"f.asc_user_no"_s);
        // This table does not lie in the client database, so the company condition below is what
        // limits the rows to the client.
        k.from = u"ravo.acnt_status_check f"_s;
        k.where = periodCondition(u"f.asc_reg_date"_s, q, u"yyyyMMdd"_s, k.values) + u" AND f.asc_cominx = ?"_s;
        // Appended between the period and the member values, just as its marker stands between
        // theirs.
        k.values.append(QVariant::fromValue<qlonglong>(s.CompanyIndex));
        k.where += u" AND "_s + memberCondition(s, q, u"f.asc_user_no"_s, k.values);
        k.orderBy = u"f.asc_inx DESC"_s;
    } else {
        // The raw record is selected twice, once for the branch code and once for the channel.
        // SUBSTRING from 3 turns "20240531" into "240531" for the file name.
        k.columns = eb11Columns(
            u"CONCAT('EB11', SUBSTRING(f.reg_date, 3, 6))"_s,
            u"(CASE f.reg_kind WHEN '1' THEN '신규' WHEN '3' THEN '해지' WHEN '7' THEN '임의해지' ELSE '' END)"_s,
            u"f.result"_s, bankName(s, u"f.bank_code"_s), u"f.account_no"_s, u"f.id_no"_s, Post::Mask,
            u"f.file_orig_msg"_s, u"f.user_no"_s);
        k.from = db + u".file_ea11 f"_s;
        k.where = periodCondition(u"f.reg_date"_s, q, u"yyyyMMdd"_s, k.values);
        k.where += u" AND "_s + memberCondition(s, q, u"f.user_no"_s, k.values);
        k.orderBy = u"f.ea11_inx DESC"_s;
    }
    k.countExpr = u"COUNT(*)"_s;
    return k;
}

// VB's Val over the start of a text: the leading whole number, 0 without one.
qlonglong leadingNumber(const QString& text)
{
    qlonglong n = 0;
    for (const QChar c : text.trimmed()) {
        if (c.unicode() < u'0' || c.unicode() > u'9')
            break;
        // Stops before the number can overflow: once it passes fourteen nines no further digit is
        // taken, so a longer text keeps its first 15 significant digits. "12ab" gives 12.
        if (n > 99999999999999LL)
            break;
        n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

core::GridColumn::Format formatOf(Post post)
{
    switch (post) {
    case Post::None:
        break;
    case Post::Mask:
        // NULL stays an empty cell; passed on as an empty text it would come out as a row of
        // asterisks.
        return [](const QVariant& value, const QList<QVariant>&) -> QString {
            return value.isNull() ? QString() : maskedHolderNumber(value.toString());
        };
    case Post::Branch:
        return
            [](const QVariant& value, const QList<QVariant>&) -> QString { return eb11BranchCode(value.toString()); };
    case Post::Channel:
        // The kind word stands in the second column of every EB11 list.
        return [](const QVariant& value, const QList<QVariant>& row) -> QString {
            return eb11Channel(value.toString(), row.value(1).toString());
        };
    }
    // An empty format stands for a value shown without finishing.
    return {};
}

} // namespace

QString FileKindEb13()
{
    return u"신규해지 (EB13)"_s;
}

QString FileKindEb21()
{
    return u"출금 (EB21)"_s;
}

QString FileKindEb11()
{
    return u"은행접수분 (EB11)"_s;
}

std::pair<QDate, QDate> defaultHistoryPeriod(const QDate& today)
{
    // Counting from the first of a month avoids the shortening of long months. For 15 May 2024
    // this is 1 June, so the period runs from 1 April to 31 May; December rolls over into the next
    // year.
    const QDate nextMonth = QDate(today.year(), today.month(), 1).addMonths(1);
    return {nextMonth.addMonths(-2), nextMonth.addDays(-1)};
}

std::optional<qlonglong> payerNumberValue(const QString& text)
{
    const QString t = text.trimmed();
    // Requires a leading digit, so that "abc" or "-5" gives no value instead of 0, which would be
    // searched as a payer number. "0012x" gives 12.
    if (t.isEmpty() || t.front().unicode() < u'0' || t.front().unicode() > u'9')
        return std::nullopt;
    return leadingNumber(t);
}

QString maskedHolderNumber(const QString& idNo)
{
    // Texts of 10 or 6 characters are returned unchanged. Any other keeps at most its first six
    // characters and gets seven asterisks: "1234567890123" becomes "123456*******".
    if (idNo.size() == 10 || idNo.size() == 6)
        return idNo;
    return idNo.left(6) + u"*******"_s;
}

QString eb11BranchCode(const QString& record)
{
    // Position and length count bytes of the record, not characters. When ByteMid yields no value
    // the code is empty.
    return shared::ByteMid(record, 86, 4).valueOr(QString());
}

// Joins a channel word to an ending chosen by the branch code; a channel other than "1" or "4"
// ends the search at once with a text of its own.
QString eb11Channel(const QString& record, const QString& kindWord)
{
    const QString channel = shared::ByteMid(record, 110, 1).valueOr(QString());
    QString text;
    if (channel == u"1"_s)
        text = u"참가기관"_s;
    else if (channel == u"4"_s)
        text = u"통합관리서비스"_s;
    else
        return u" 접수채널 정보없음"_s;
    const QString branch = eb11BranchCode(record);
    // Tested before the number, since "CHNG" has no leading digits and would fall through to the
    // general ending as 0.
    if (branch == u"CHNG"_s)
        return text + u" 계좌변경"_s;
    const qlonglong number = leadingNumber(branch);
    // Both limits are excluded, so 2 to 9998 qualify. Channel "1", branch "0123" and kind 신규 give
    // "참가기관신규"; "0001", "9999" or an empty code give "참가기관 접수처리".
    if (number > 1 && number < 9999)
        return text + kindWord;
    return text + u" 접수처리"_s;
}

FileHistoryResult SearchFileHistory(core::Database& db, const FileHistoryQuery& query)
{
    const core::SessionState& s = db.session();
    FileHistoryResult result;
    const QString kind = query.card.fileKind;
    result.caption = kind + u"조회 결과"_s;
    const QString clientDb = s.clientDatabase();

    KindQuery k;
    // With no client database, an invalid date or an unknown kind, k stays empty: no query runs
    // and the result has no columns, no rows and a count of 0.
    if (clientDb.isEmpty() || !query.from.isValid() || !query.to.isValid()) {
        // nothing to look in
    } else if (kind == FileKindEb13()) {
        k = eb13(s, clientDb, query);
    } else if (kind == FileKindEb21()) {
        k = eb21(s, clientDb, query);
    } else if (kind == FileKindEb11()) {
        k = eb11(s, clientDb, query);
    }

    const bool byExternalKey = query.basis == FileHistoryBasis::ExternalKey;
    for (const Column& c : k.columns) {
        // The column is recognised by its title, so the text here must be changed together with
        // the titles in the builders.
        const bool payer = QStringView(c.title) == u"납부자번호";
        core::GridColumn column;
        column.title = QString::fromUtf16(c.title);
        // In a search by payer number the column would repeat the number asked for. Width 0 keeps
        // it in the list, so the positions still match the select.
        column.width = payer && !byExternalKey ? 0 : c.width;
        column.alignment = c.alignment;
        column.format = formatOf(c.post);
        result.columns.append(column);
    }
    if (!k.columns.isEmpty()) {
        // The count is a query of its own, run before the list with the same conditions and
        // values.
        result.count = static_cast<int>(
            db.QueryValue(u"SELECT "_s + k.countExpr + u" FROM "_s + k.from + u" WHERE "_s + k.where, k.values)
                .toLongLong());

        QStringList select;
        // Keeps the order of the grid columns added above; the formats depend on that match.
        for (const Column& c : k.columns)
            select.append(c.expr);
        QString sql = u"SELECT "_s + select.join(u", "_s) + u" FROM "_s + k.from + u" WHERE "_s + k.where;
        if (!k.groupBy.isEmpty())
            sql += u" GROUP BY "_s + k.groupBy;
        sql += u" ORDER BY "_s + k.orderBy;
        db.OpenRecordset(sql, k.values, result.rows);
    }
    // Added last because it needs the count; a search that ran no query ends in "[0 건]".
    result.caption += u" ["_s + QString::number(result.count) + u" 건]"_s;
    return result;
}

} // namespace velto::mainwin
