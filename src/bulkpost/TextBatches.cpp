/*
 * Reads text batches from the client's staging table and describes the grids that show them. Each
 * loader is paired with a column list written in the order of its SELECT, so the two must be
 * changed together. In bcm_stat '3' and '4' are pending sales and collections, '1' and '2' applied
 * ones. The batch list and its detail read applied rows only, while the preview picks one run by
 * stamp and file name and labels its rows as pending ones.
 */
#include "bulkpost/TextBatches.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "shared/FormHelpers.h"
#include "bulkpost/TextStaging.h"

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

namespace {

constexpr int kLeft = 1;
constexpr int kCentre = 4;
constexpr int kRight = 7;

// NULL stays blank instead of turning into 0, which matters for a unit price that could not be
// computed.
core::GridColumn::Format thousands()
{
    return [](const QVariant& value, const QList<QVariant>&) {
        return value.isNull() ? QString() : shared::formatThousands(value.toLongLong());
    };
}

} // namespace

// A comparison yields 1 or 0 in MySQL, so SUM over it counts rows. Sales of 1000 and 2000 with one
// collection of 500 give 2 and 3000, then 1 and 500. Rows are filtered by day before grouping,
// with both end days included.
void loadTextBatches(core::Database& db, const QDate& from, const QDate& to, core::Recordset& rs)
{
    db.OpenRecordset(
        u"SELECT bcm_filename AS `파일명`, DATE_FORMAT(FROM_UNIXTIME(MAX(bcm_regdate)), '%Y-%m-%d %H:%i:%s') AS "
        u"`등록일자`, SUM(bcm_stat = '1') AS `매출건수`, SUM(IF(bcm_stat = '1', bcm_pay, 0)) AS `매출액계`,"
        u" SUM(bcm_stat = '2') AS `수금건수`, SUM(IF(bcm_stat = '2', bcm_pay, 0)) AS `수금액계`,"
        u" SUM(bcm_error = '') AS sumerr, MAX(bcm_regdate) AS bcm_regdate FROM "_s
            + textTable(db.session())
            + u" WHERE bcm_stat IN ('1','2') AND DATE(FROM_UNIXTIME(bcm_regdate)) BETWEEN ? AND ?"
              u" GROUP BY bcm_filename ORDER BY MAX(bcm_regdate) DESC, bcm_filename"_s,
        {from, to}, rs);
}

// The last two columns have width 0: they stay available to the screen without being seen, and the
// stamp among them is what RunTextBatch needs for a cancel.
QList<core::GridColumn> textBatchColumns()
{
    return {
        {u"파일명"_s, 2400, kLeft, -1, {}},
        {u"등록일자"_s, 1800, kCentre, -1, {}},
        {u"매출건수"_s, 1200, kRight, -1, thousands()},
        {u"매출액계"_s, 1600, kRight, -1, thousands()},
        {u"수금건수"_s, 1200, kRight, -1, thousands()},
        {u"수금액계"_s, 1600, kRight, -1, thousands()},
        {u"sumerr"_s, 0, kLeft, -1, {}},
        {u"bcm_regdate"_s, 0, kLeft, -1, {}},
    };
}

void loadTextBatchDetail(core::Database& db, const QString& fileName, int filter, core::Recordset& rs)
{
    const QString states = filter == 1 ? u"('1')"_s : filter == 2 ? u"('2')"_s : u"('1','2')"_s;
    // Staging keeps amount and quantity but no unit price, so it is divided back: 3000 over 3
    // gives 1000. A quantity of 0 gives NULL, shown as blank.
    db.OpenRecordset(u"SELECT IF(bcm_stat = '1', '매출', '수금'), bcm_member_inx, bcm_ext_key, bcm_signdate, bcm_pay,"
                     u" bcm_name, bcm_cnt, ROUND(bcm_pay / bcm_cnt), bcm_memo, bcm_error FROM "_s
                         + textTable(db.session()) + u" WHERE bcm_filename = ? AND bcm_stat IN "_s + states
                         + u" ORDER BY bcmkey"_s,
                     {fileName}, rs);
}

// The payer number is an identifier and gets no thousands separators, unlike amount, quantity and
// unit price.
QList<core::GridColumn> textBatchDetailColumns()
{
    return {
        {u"구분"_s, 800, kCentre, -1, {}},
        {u"납부자번호"_s, 1200, kRight, -1, {}},
        {u"외부참조키"_s, 1600, kLeft, -1, {}},
        {u"일자"_s, 1200, kCentre, -1, {}},
        {u"처리금액"_s, 1400, kRight, -1, thousands()},
        {u"품목명"_s, 2200, kLeft, -1, {}},
        {u"수량"_s, 800, kRight, -1, thousands()},
        {u"단가"_s, 1200, kRight, -1, thousands()},
        {u"비고"_s, 4000, kLeft, -1, {}},
        {u"오류내역"_s, 2000, kLeft, -1, {}},
    };
}

void loadTextPreview(core::Database& db, const QString& fileName, const QString& stamp, TextKeyKind keyKind,
                     core::Recordset& rs)
{
    // Staging by payer number leaves bcm_ext_key unfilled, so keyKind must be the one the run was
    // staged with.
    const QString key = keyKind == TextKeyKind::ExternalKey ? u"bcm_ext_key"_s : u"bcm_member_inx"_s;
    db.OpenRecordset(u"SELECT IF(bcm_error = '', '정상', bcm_error), IF(bcm_stat = '3', '매출', '수금'), "_s + key
                         + u", ROUND(bcm_pay / bcm_cnt), bcm_cnt, bcm_pay, bcm_signdate, bcm_name, bcm_stan FROM "_s
                         + textTable(db.session()) + u" WHERE bcm_regdate = ? AND bcm_filename = ? ORDER BY bcmkey"_s,
                     {stamp.toLongLong(), fileName}, rs);
}

QList<core::GridColumn> textPreviewColumns(TextKeyKind keyKind)
{
    return {
        {u"처리결과"_s, 2000, kLeft, -1, {}},
        {u"구분"_s, 800, kCentre, -1, {}},
        {keyKind == TextKeyKind::ExternalKey ? u"외부참조키"_s : u"납부자번호"_s, 1400, kLeft, -1, {}},
        {u"단가"_s, 1000, kRight, -1, thousands()},
        {u"수량"_s, 800, kRight, -1, thousands()},
        {u"처리금액"_s, 1200, kRight, -1, thousands()},
        {u"처리일자"_s, 1000, kCentre, -1, {}},
        {u"품목명"_s, 2000, kLeft, -1, {}},
        {u"규격"_s, 1000, kLeft, -1, {}},
    };
}

} // namespace velto::bulkpost
