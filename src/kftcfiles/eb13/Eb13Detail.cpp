#include "kftcfiles/eb13/Eb13Detail.h"

#include "core/Recordset.h"
#include "core/SessionState.h"
#include "core/Text.h"
#include "shared/CodeLists.h"
#include "export/ListColumns.h"

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

struct FixedColumn
{
    const char16_t* title;
    const char16_t* sql; // over the derived table member_user (file columns prefixed f_)
    int width;
    int alignment;
};

constexpr FixedColumn kLeading[] = {
    {u"고객명", u"member_user.username", 1800, 1},
    {u"상호", u"member_user.client_company", 1000, 1},
    {u"처리", u"(CASE WHEN member_user.f_reg_kind = '1' THEN '신규' ELSE '해지' END)", 800, 4},
    {u"납부자번호", u"member_user.f_user_no", 1400, 4},
    {u"외부참조키", u"CONCAT('''', member_user.ext_key)", 1600, 1},
    {nullptr, nullptr, 1600, 1}, // 은행명: the session's bank fragment
    {u"계좌번호", u"member_user.f_account_no", 1600, 1},
    {u"예금주번호", u"member_user.f_id_no", 1400, 1},
};

constexpr FixedColumn kKftcTrailing[] = {
    {u"처리상태", u"IFNULL(ec.errtext, '')", 3500, 1},
    {u"예금주명", u"member_user.account_name", 1400, 1},
};

constexpr FixedColumn kRelayTrailing[] = {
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
    QStringList entries = text.split(u',');
    if (!entries.isEmpty())
        entries.removeFirst();
    return entries;
}

} // namespace

QString Eb13Detail::countText() const
{
    return QString::number(rows.size()) + u" 건 "_s;
}

int Eb13Detail::column(const QString& title) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].title == title)
            return i;
    return -1;
}

QString maskHolderNumber(const QString& value, const core::SessionState& session)
{
    if (session.ExcelIdPermit == u"1" || session.SupportMode || value.isEmpty())
        return value;
    if (value.size() == 10 || value.size() == 6)
        return value;
    return value.left(6) + u"*******"_s;
}

bool requeryQualifies(const QString& stateCell, const QString& authCell)
{
    const QString auth = core::trimSpaces(authCell);
    return core::trimSpaces(stateCell).isEmpty() && (auth == u"실패" || auth == u"반려" || auth == u"처리중");
}

Eb13DetailStatement eb13DetailStatement(core::Database& db, const Eb13DetailQuery& query)
{
    const core::SessionState& s = db.session();
    const QString clientDb = s.clientDatabase();
    const bool relay = s.TransferMode == u"2";
    Eb13DetailStatement statement;
    Eb13Detail& detail = statement.detail;
    detail.oneScreen = query.find.oneScreenView();
    detail.heading = u"["_s + query.fileName + u"] 파일 상세 내역"_s;
    detail.requeryByDate = query.fileName.mid(4) > u"140610"_s;
    if (clientDb.isEmpty())
        return statement;

    QStringList select;
    auto add = [&](const QString& title, const QString& sql, int width, int alignment) {
        select.append(sql + u" AS "_s + shared::quoteSqlText(title));
        detail.columns.append({title, width, alignment, -1, {}});
    };
    if (detail.oneScreen)
        add(u"파일명"_s, u"CONCAT('EB13', member_user.f_reg_date)"_s, 1200, 1);
    for (const FixedColumn& c : kLeading) {
        if (c.title)
            add(QString::fromUtf16(c.title), QString::fromUtf16(c.sql), c.width, c.alignment);
        else
            add(u"은행명"_s, bankNameSql(s), c.width, c.alignment);
    }
    const auto addAll = [&](const auto& columns) {
        for (const FixedColumn& c : columns)
            add(QString::fromUtf16(c.title), QString::fromUtf16(c.sql), c.width, c.alignment);
    };
    if (relay)
        addAll(kRelayTrailing);
    else
        addAll(kKftcTrailing);
    const int holderColumn = detail.column(u"예금주번호"_s);
    detail.columns[holderColumn].format = [&s](const QVariant& value, const QList<QVariant>&) {
        return maskHolderNumber(value.toString(), s);
    };

    const QString savedSql = loadSavedColumns(db, u"frmDoc31"_s, statement);

    core::SqlValues& values = statement.values;
    QString where;
    if (detail.oneScreen) {
        where = u"f.reg_date BETWEEN ? AND ?"_s;
        values << query.period.from.toString(u"yyMMdd"_s) << query.period.to.toString(u"yyMMdd"_s);
    } else {
        where = u"f.reg_date = ?"_s;
        values << query.fileName.mid(4);
    }
    if (query.filter == Eb13ResultFilter::Normal)
        where += u" AND f.result = ''"_s;
    else if (query.filter == Eb13ResultFilter::Failed)
        where += u" AND f.result = 'N'"_s;
    where += eb13FindCondition(query.find, clientDb, u"f."_s, values);

    QString& sql = statement.sql;
    sql = u"SELECT "_s + select.join(u", "_s) + savedSql
          + u" FROM (SELECT f.ea13_inx AS f_ea13_inx, f.seq_num AS f_seq_num, f.reg_date AS f_reg_date, "
            u"f.reg_kind AS f_reg_kind, f.user_no AS f_user_no, f.bank_code AS f_bank_code, "
            u"f.account_no AS f_account_no, f.id_no AS f_id_no, f.result AS f_result, "
            u"f.result_code AS f_result_code, f.rp_err AS f_rp_err, f.certifi_kind AS f_certifi_kind, "
            u"f.user_phone AS f_user_phone, f.certifi_result AS f_certifi_result, "
            u"f.certifi_errmsg AS f_certifi_errmsg, m.* FROM "_s
          + clientDb + u".file_ea13 f LEFT JOIN "_s + clientDb + u".member_user m ON m.member_inx = f.user_no WHERE "_s
          + where + u") AS member_user"_s;
    if (!relay)
        sql += u" LEFT JOIN dornsystem.error_code ec ON ec.code = member_user.f_result_code"_s;
    sql += detail.oneScreen ? u" ORDER BY member_user.f_ea13_inx DESC"_s : u" ORDER BY member_user.f_seq_num DESC"_s;

    return statement;
}

QString loadSavedColumns(core::Database& db, const QString& form, Eb13DetailStatement& statement)
{
    // The saved columns come last, each with its own width and alignment.
    statement.savedWidths = savedEntries(exporting::Load_ListStr(db, form, exporting::kListWidths, u"CMS"_s));
    statement.savedAlignments = savedEntries(exporting::Load_ListStr(db, form, exporting::kListAlignments, u"CMS"_s));
    statement.fixedColumns = static_cast<int>(statement.detail.columns.size());
    return exporting::Load_ListStr(db, form, exporting::kListSql, u"CMS"_s);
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
