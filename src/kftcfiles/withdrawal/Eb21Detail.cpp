#include "kftcfiles/withdrawal/Eb21Detail.h"

#include "core/SessionState.h"
#include "shared/CodeLists.h"
#include "shared/FormHelpers.h"

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

struct FixedColumn
{
    const char16_t* title;
    const char16_t* sql; // over the derived table member_user (line columns prefixed f_)
    int width;
    int alignment;
};

constexpr FixedColumn kNames[] = {
    {u"고객명", u"member_user.username", 1400, 1},       {u"외부참조키", u"CONCAT('''', member_user.ext_key)", 1400, 1},
    {u"상호", u"member_user.client_company", 1800, 1},   {u"담당자", u"member_user.client_manager", 1100, 1},
    {u"예금주명", u"member_user.account_name", 1000, 1}, {u"청구금액", u"member_user.f_amount", 1400, 7},
};

constexpr FixedColumn kAccount[] = {
    {u"납부자번호", u"LPAD(member_user.f_user_no, 10, '0')", 1600, 4},
    {u"은행코드", u"member_user.f_bank_code", 1200, 4},
    {u"계좌번호", u"member_user.f_account_no", 1600, 1},
    {u"예금주번호", u"member_user.f_id_no", 1600, 1},
    {u"통장기장내역", u"member_user.f_title", 1600, 1},
    {u"현금영수발행정보", u"member_user.f_cash_rcpt_info", 1600, 1},
};

// An amount cell with thousands separators; an empty one stays empty.
QString amountText(const QVariant& value, const QList<QVariant>&)
{
    if (value.isNull() || value.toString().isEmpty())
        return {};
    return shared::formatThousands(value.toLongLong());
}

} // namespace

Eb13DetailStatement eb21DetailStatement(core::Database& db, const Eb21DetailQuery& query)
{
    const core::SessionState& s = db.session();
    const QString clientDb = s.clientDatabase();
    const bool relay = s.TransferMode == u"2";
    Eb13DetailStatement statement;
    Eb13Detail& detail = statement.detail;
    detail.oneScreen = query.find.oneScreenView();
    detail.heading = u"["_s + query.fileName + u"] 파일 상세 내역"_s;
    if (clientDb.isEmpty())
        return statement;

    QStringList select;
    auto add = [&](const QString& title, const QString& sql, int width, int alignment) {
        select.append(sql + u" AS "_s + shared::quoteSqlText(title));
        detail.columns.append({title, width, alignment, -1, {}});
    };
    const auto addAll = [&](const auto& columns) {
        for (const FixedColumn& c : columns)
            add(QString::fromUtf16(c.title), QString::fromUtf16(c.sql), c.width, c.alignment);
    };
    if (detail.oneScreen)
        add(u"파일명"_s, u"CONCAT('EB21', member_user.f_reg_date)"_s, 1200, 1);
    addAll(kNames);
    // The results stand only on an applied file.
    const QString none = u"''"_s;
    add(u"출금액"_s,
        query.applied ? u"(CASE member_user.f_result WHEN 'P' THEN member_user.f_div_amount WHEN 'N' THEN 0 "
                        u"ELSE member_user.f_amount END)"_s
                      : none,
        1400, 7);
    add(u"불능금액"_s,
        query.applied ? u"(CASE member_user.f_result WHEN 'P' THEN member_user.f_amount - member_user.f_div_amount "
                        u"WHEN 'N' THEN member_user.f_amount ELSE '' END)"_s
                      : none,
        1400, 7);
    const QString kftcError = u"(CASE member_user.f_result WHEN 'P' THEN '부분출금' WHEN 'N' THEN "
                              u"IFNULL(ec.errtext, '출금오류(미등록된오류)') ELSE '' END)"_s;
    add(u"오류내역"_s, !query.applied ? none : relay ? u"member_user.f_rp_err"_s : kftcError, 3500, 1);
    addAll(kAccount);
    for (const QString& title : {u"청구금액"_s, u"출금액"_s, u"불능금액"_s})
        detail.columns[detail.column(title)].format = &amountText;
    detail.columns[detail.column(u"예금주번호"_s)].format = [&s](const QVariant& value, const QList<QVariant>&) {
        return maskHolderNumber(value.toString(), s);
    };
    const QString savedSql = loadSavedColumns(db, u"frmDoc32"_s, statement);

    core::SqlValues& values = statement.values;
    QString where;
    if (detail.oneScreen) {
        where = u"f.reg_date BETWEEN ? AND ?"_s;
        values << query.period.from.toString(u"yyMMdd"_s) << query.period.to.toString(u"yyMMdd"_s);
    } else {
        where = u"f.reg_date = ?"_s;
        values << query.fileName.mid(4);
    }
    if (query.filter == Eb21ResultFilter::Normal)
        where += u" AND IFNULL(f.result, '') = ''"_s;
    else if (query.filter == Eb21ResultFilter::Failed)
        where += u" AND f.result = 'N'"_s;
    else if (query.filter == Eb21ResultFilter::Partial)
        where += u" AND f.result = 'P'"_s;
    where += eb13FindCondition(query.find, clientDb, u"f."_s, values);

    QString& sql = statement.sql;
    sql = u"SELECT "_s + select.join(u", "_s) + savedSql
          + u" FROM (SELECT f.ea21_inx AS f_ea21_inx, f.seq_num AS f_seq_num, f.reg_date AS f_reg_date, "
            u"f.user_no AS f_user_no, f.amount AS f_amount, f.div_amount AS f_div_amount, f.result AS f_result, "
            u"f.result_code AS f_result_code, f.rp_err AS f_rp_err, f.bank_code AS f_bank_code, "
            u"f.account_no AS f_account_no, f.id_no AS f_id_no, f.title AS f_title, "
            u"f.cash_rcpt_info AS f_cash_rcpt_info, m.* FROM "_s
          + clientDb + u".file_ea21 f LEFT JOIN "_s + clientDb + u".member_user m ON m.member_inx = f.user_no WHERE "_s
          + where + u") AS member_user"_s;
    if (!relay && query.applied)
        sql += u" LEFT JOIN dornsystem.error_code ec ON ec.code = member_user.f_result_code"_s;
    sql += detail.oneScreen ? u" ORDER BY member_user.f_ea21_inx DESC"_s : u" ORDER BY member_user.f_seq_num DESC"_s;
    return statement;
}

Eb13Detail ListEb21Detail(core::Database& db, const Eb21DetailQuery& query)
{
    return runDetailStatement(db, eb21DetailStatement(db, query));
}

} // namespace velto::kftcfiles
