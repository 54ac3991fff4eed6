/*
 * Builds and runs the SQL that lists the lines of an EB13 file, or of a period in the one-screen
 * view, together with the grid's column descriptions. DetailSelect adds each SELECT item and its
 * column as a pair, loadSavedColumns then notes where the built-in columns end, and
 * finishDetailSql joins the parts into one statement. runDetailStatement executes it, describes
 * the saved columns from the result's fields and has the rows turned into grid texts. Items and
 * columns must stay in the same order, as saved columns are matched by position.
 */
#include "kftcfiles/eb13/Eb13Detail.h"

#include "core/Recordset.h"
#include "core/SessionState.h"
#include "core/Text.h"
#include "shared/CodeLists.h"
#include "export/ListColumns.h"

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

// Names in this SQL refer to the subquery of detailLinesFrom, which is also called member_user:
// the f_ columns come from the file's line, the others from the member record.
constexpr DetailColumn kLeading[] = {
    {u"고객명", u"member_user.username", 1800, 1},
    {u"상호", u"member_user.client_company", 1000, 1},
    {u"처리", u"(CASE WHEN member_user.f_reg_kind = '1' THEN '신규' ELSE '해지' END)", 800, 4},
    {u"납부자번호", u"member_user.f_user_no", 1400, 4},
    {u"외부참조키", u"CONCAT('''', member_user.ext_key)", 1600, 1},
    {nullptr, nullptr, 1600, 1}, // 은행명: the session's bank fragment
    {u"계좌번호", u"member_user.f_account_no", 1600, 1},
    {u"예금주번호", u"member_user.f_id_no", 1400, 1},
};

constexpr DetailColumn kKftcTrailing[] = {
    {u"처리상태", u"IFNULL(ec.errtext, '')", 3500, 1},
    {u"예금주명", u"member_user.account_name", 1400, 1},
};

constexpr DetailColumn kRelayTrailing[] = {
    {u"처리상태", u"member_user.f_rp_err", 3500, 1},
    {u"회원인증방법",
     u"(CASE member_user.f_certifi_kind WHEN '0' THEN '미선택' WHEN '1' THEN '휴대전화' WHEN '2' THEN 'FAX' "
     u"WHEN '3' THEN '동의서' WHEN '4' THEN '해당없음' ELSE '' END)",
     1400, 1},
    {u"계좌주휴대폰", u"member_user.f_user_phone", 1400, 1},
    {u"인증결과",
     u"(CASE member_user.f_certifi_result WHEN 'Y' THEN '성공' WHEN 'I' THEN '처리중' WHEN 'F' THEN '실패' "
     u"WHEN 'Z' THEN '반려' WHEN 'P' THEN '해당없음' ELSE '' END)",
     1000, 1},
    {u"인증결과메시지", u"member_user.f_certifi_errmsg", 1700, 1},
    {u"예금주명", u"member_user.account_name", 1400, 1},
    // The line's key, hidden: the re-query hands it to the relay service.
    {u"ea13_inx", u"member_user.f_ea13_inx", 0, 1},
};

// Points the session's bank fragment at the bank on the line instead of the member's current one.
// The copy is needed because replace() changes the string it is called on. Without a fragment the
// column stays in place but is blank.
QString bankNameSql(const core::SessionState& s)
{
    const QString& fragment = s.CodeCaseSql[shared::BankCase];
    if (fragment.isEmpty())
        return u"''"_s;
    return u'(' + QString(fragment).replace(u"member_user.bank_code"_s, u"member_user.f_bank_code"_s) + u')';
}

// The entries of a saved list text (",a,b,c"), in order.
QStringList savedEntries(const QString& text)
{
    // ",a,b" splits into an empty entry, a and b, and the empty one is dropped. An empty text
    // gives an empty list.
    QStringList entries = text.split(u',');
    if (!entries.isEmpty())
        entries.removeFirst();
    return entries;
}

} // namespace

// Adding the SELECT item and its column in one call keeps the two lists in step.
void DetailSelect::add(const QString& title, const QString& sql, int width, int alignment)
{
    m_items.append(sql + u" AS "_s + shared::quoteSqlText(title));
    m_detail.columns.append({title, width, alignment, -1, {}});
}

void DetailSelect::add(const DetailColumn& column)
{
    add(QString::fromUtf16(column.title), QString::fromUtf16(column.sql), column.width, column.alignment);
}

// The one-screen view can mix several dates, so the file name is rebuilt for each line: kind EB13
// and reg_date 240315 give EB13240315.
void DetailSelect::addFileName(const char16_t* kind)
{
    if (m_detail.oneScreen)
        add(u"파일명"_s, u"CONCAT('"_s + QString::fromUtf16(kind) + u"', member_user.f_reg_date)"_s, 1200, 1);
}

QString DetailSelect::items() const
{
    return m_items.join(u", "_s);
}

QString Eb13Detail::countText() const
{
    return QString::number(rows.size()) + u" 건 "_s;
}

// The first match wins, so a built-in column is found before a saved one with the same title; -1
// means there is none.
int Eb13Detail::column(const QString& title) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].title == title)
            return i;
    return -1;
}

// Turns 1234567890123 into 123456*******; the seven stars are added whatever the length. Values of
// 10 or 6 characters stay whole, as does everything in support mode or with ExcelIdPermit "1".
QString maskHolderNumber(const QString& value, const core::SessionState& session)
{
    if (session.ExcelIdPermit == u"1" || session.SupportMode || value.isEmpty())
        return value;
    if (value.size() == 10 || value.size() == 6)
        return value;
    return value.left(6) + u"*******"_s;
}

// Compares the texts shown in the grid, so the three words must match those produced by the CASE
// in kRelayTrailing. A line with any text in its state cell does not qualify.
bool requeryQualifies(const QString& stateCell, const QString& authCell)
{
    const QString auth = core::trimSpaces(authCell);
    return core::trimSpaces(stateCell).isEmpty() && (auth == u"실패" || auth == u"반려" || auth == u"처리중");
}

// Call this after the holder number column has been added, as column() would otherwise give -1 for
// the index. The formatter holds a reference to session, which must outlive its use.
void maskHolderColumn(Eb13Detail& detail, const core::SessionState& session)
{
    detail.columns[detail.column(u"예금주번호"_s)].format = [&session](const QVariant& value, const QList<QVariant>&) {
        return maskHolderNumber(value.toString(), session);
    };
}

// Wraps line and member in one subquery. The line's user_no becomes f_user_no while the member's
// columns keep their names, so the two sets do not clash. The LEFT JOIN keeps a line that has no
// member record. The condition runs inside the subquery and therefore has to use the f. prefix.
QString detailLinesFrom(const QString& clientDb, const QString& lineTable, const QStringList& lineColumns,
                        const QString& where)
{
    QStringList items;
    for (const QString& c : lineColumns)
        items.append(u"f."_s + c + u" AS f_"_s + c);
    return u" FROM (SELECT "_s + items.join(u", "_s) + u", m.* FROM "_s + clientDb + u'.' + lineTable
           + u" f LEFT JOIN "_s + clientDb + u".member_user m ON m.member_inx = f.user_no WHERE "_s + where
           + u") AS member_user"_s;
}

// Values must follow the order of the question marks, so the dates are added before
// eb13FindCondition gets the list, and resultCondition must bring no placeholder of its own. For
// file EB13240315, mid(4) gives 240315.
QString detailLinesWhere(const QString& fileName, const Eb13Period& period, const shared::LineFind& find,
                         const QString& resultCondition, const core::SessionState& session, core::SqlValues& values)
{
    QString where;
    if (find.oneScreenView()) {
        where = u"f.reg_date BETWEEN ? AND ?"_s;
        values << period.from.toString(u"yyMMdd"_s) << period.to.toString(u"yyMMdd"_s);
    } else {
        where = u"f.reg_date = ?"_s;
        values << fileName.mid(4);
    }
    return where + resultCondition + eb13FindCondition(find, session, u"f."_s, values);
}

Eb13DetailStatement startDetailStatement(const QString& fileName, const shared::LineFind& find)
{
    Eb13DetailStatement statement;
    statement.detail.oneScreen = find.oneScreenView();
    statement.detail.heading = u"["_s + fileName + u"] 파일 상세 내역"_s;
    return statement;
}

Eb13DetailStatement eb13DetailStatement(core::Database& db, const Eb13DetailQuery& query)
{
    const core::SessionState& s = db.session();
    const QString clientDb = s.clientDatabase();
    const bool relay = s.transfersThroughRelay();
    Eb13DetailStatement statement = startDetailStatement(query.fileName, query.find);
    Eb13Detail& detail = statement.detail;
    // Both sides are yyMMdd, so comparing text compares dates: EB13140610 gives false, EB13140611
    // true.
    detail.requeryByDate = query.fileName.mid(4) > u"140610"_s;
    // The sql is still empty here, which makes runDetailStatement return without a query.
    if (clientDb.isEmpty())
        return statement;

    DetailSelect select(detail);
    select.addFileName(u"EB13");
    for (const DetailColumn& c : kLeading) {
        if (c.title)
            select.add(c);
        else
            select.add(u"은행명"_s, bankNameSql(s), c.width, c.alignment);
    }
    if (relay)
        select.addAll(kRelayTrailing);
    else
        select.addAll(kKftcTrailing);
    maskHolderColumn(detail, s);

    const QString savedSql = loadSavedColumns(db, u"frmDoc31"_s, statement);

    // Any other filter adds no condition, so normal and failed lines are both listed.
    const QString result = query.filter == Eb13ResultFilter::Normal   ? u" AND f.result = ''"_s
                           : query.filter == Eb13ResultFilter::Failed ? u" AND f.result = 'N'"_s
                                                                      : QString();
    const QString where = detailLinesWhere(query.fileName, query.period, query.find, result, s, statement.values);

    finishDetailSql(statement, select, savedSql, u"file_ea13"_s,
                    {u"ea13_inx"_s, u"seq_num"_s, u"reg_date"_s, u"reg_kind"_s, u"user_no"_s, u"bank_code"_s,
                     u"account_no"_s, u"id_no"_s, u"result"_s, u"result_code"_s, u"rp_err"_s, u"certifi_kind"_s,
                     u"user_phone"_s, u"certifi_result"_s, u"certifi_errmsg"_s},
                    where, !relay, clientDb);
    return statement;
}

// savedSql is appended directly behind the built-in items, so a non-empty text must start with its
// own comma. errorTexts must be true when the select uses the alias ec, as kKftcTrailing does. The
// one-screen view sorts by the first of lineColumns, so the line's key has to stay first; the file
// view needs seq_num among them.
void finishDetailSql(Eb13DetailStatement& statement, const DetailSelect& select, const QString& savedSql,
                     const QString& lineTable, const QStringList& lineColumns, const QString& where, bool errorTexts,
                     const QString& clientDb)
{
    QString& sql = statement.sql;
    sql = u"SELECT "_s + select.items() + savedSql + detailLinesFrom(clientDb, lineTable, lineColumns, where);
    if (errorTexts)
        sql += u" LEFT JOIN dornsystem.error_code ec ON ec.code = member_user.f_result_code"_s;
    sql += statement.detail.oneScreen ? u" ORDER BY member_user.f_"_s + lineColumns.first() + u" DESC"_s
                                      : u" ORDER BY member_user.f_seq_num DESC"_s;
}

QString loadSavedColumns(core::Database& db, const QString& form, Eb13DetailStatement& statement)
{
    // The saved columns come last, each with its own width and alignment.
    statement.savedWidths = savedEntries(exporting::savedColumnsText(db, form, exporting::kListWidths, u"CMS"_s));
    statement.savedAlignments =
        savedEntries(exporting::savedColumnsText(db, form, exporting::kListAlignments, u"CMS"_s));
    // The columns present now count as built-in, so this has to run after the last add().
    statement.fixedColumns = static_cast<int>(statement.detail.columns.size());
    return exporting::savedColumnsText(db, form, exporting::kListSql, u"CMS"_s);
}

Eb13Detail runDetailStatement(core::Database& db, Eb13DetailStatement statement)
{
    Eb13Detail& detail = statement.detail;
    if (statement.sql.isEmpty())
        return detail;
    core::Recordset rs;
    db.OpenRecordset(statement.sql, statement.values, rs);
    // A saved column is titled as its SELECT item names it (a title may hold a comma).
    for (int i = statement.fixedColumns; i < rs.fieldCount(); ++i) {
        // With 10 built-in columns, field 10 takes saved entry 0 and field 11 entry 1. A missing
        // width becomes 0, a missing alignment 1.
        const int k = i - statement.fixedColumns;
        detail.columns.append({rs.fieldName(i),
                               statement.savedWidths.value(k).toInt(),
                               statement.savedAlignments.value(k, u"1"_s).toInt(),
                               -1,
                               {}});
    }
    detail.rows = core::gridTexts(rs, detail.columns);
    return std::move(statement.detail);
}

Eb13Detail ListEb13Detail(core::Database& db, const Eb13DetailQuery& query)
{
    return runDetailStatement(db, eb13DetailStatement(db, query));
}

} // namespace velto::kftcfiles
