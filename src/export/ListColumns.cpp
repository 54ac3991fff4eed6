/*
 * Decides which catalogue columns a screen may add to its list, and stores and reads back the
 * user's choice in the client's comboload table. A saved set goes from readColumnSet through
 * columnSetNumbers, which turns its text into column numbers, to listColumnsText, which looks
 * those up in the session's MemberColumn arrays. Those arrays must be filled before the texts are
 * asked for. saveColumnSet writes under the same key that readColumnSet looks for.
 */
#include "export/ListColumns.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/CodeLists.h"

using namespace Qt::StringLiterals;

namespace velto::exporting {

namespace {

// "2,3,5-10" → 2, 3, 5, 6, 7, 8, 9, 10.
QList<int> expand(QStringView ranges)
{
    QList<int> out;
    // A piece without a dash is a range of one, and a range whose end lies below its start adds
    // nothing. The order of the pieces is the order of the result.
    for (const QStringView part : ranges.split(u',')) {
        const qsizetype dash = part.indexOf(u'-');
        const int first = (dash < 0 ? part : part.left(dash)).toInt();
        const int last = dash < 0 ? first : part.mid(dash + 1).toInt();
        for (int n = first; n <= last; ++n)
            out.append(n);
    }
    return out;
}

QStringView allowedRanges(const QString& formName, const QString& variant)
{
    // Only frmDoc41 looks at the variant. The views point at string literals, which last as long
    // as the program, so they stay valid after the return.
    if (formName == u"frmDoc31")
        return u"2,3,5-10,12-16,21-26,31,33-38,41,42,47,63,72,73";
    if (formName == u"frmDoc32" || formName == u"frmDoc33")
        return u"2,3,5-10,12-16,21-26,31,33-38,41,42,47,63,73";
    if (formName == u"frmDoc41") {
        if (variant == u"CMS")
            return u"2,3,5-10,12-16,21-26,31,34-38,41,42,63,72,73";
        if (variant == u"VIR")
            return u"5-10,12-16,18-26,31,33-38,41,42,47,63,72,73";
        return u"2,3,5-10,12-16,21-26,31,33-38,41,42,63,72,73";
    }
    if (formName == u"frmDoc42" || formName == u"frmDoc43")
        return u"2,3,8-10,12-16,18-31,33,34,36-38,41,42,63,65-67,72,73";
    if (formName == u"frmDoc44")
        return u"8-10,12-16,18-31,33,34,36-38,41,42,63,72,73";
    if (formName == u"frmDoc45")
        return u"2,3,5-16,18-25,27-30,37,63,72,73";
    if (formName == u"frmDoc46")
        return u"1-31,33-38,41,42,47,63,72,73";
    return u"0-31,33-38,41,42,47,63,65-67";
}

bool isAmountColumn(int j)
{
    // listColumnsText formats the raw expressions of these columns, so those must give plain
    // numbers: formatting the text '1,234' a second time would leave 1.
    return (j >= 39 && j <= 46) || (j >= 48 && j <= 53);
}

// Number-like texts that Excel would otherwise turn into numbers.
bool keepsAsText(int j)
{
    return j == 14 || j == 15 || j == 27 || j == 32 || j == 72;
}

} // namespace

QString columnSetKey(const QString& formName, const QString& variant)
{
    return formName + u'_' + variant;
}

QList<int> allowedListColumns(const QString& formName, const QString& variant)
{
    return expand(allowedRanges(formName, variant));
}

std::optional<QString> readColumnSet(core::Database& db, const QString& formName, const QString& variant)
{
    const QString clientDb = db.session().clientDatabase();
    if (clientDb.isEmpty())
        return std::nullopt;
    core::Recordset rs;
    // Of several rows under the key, the one with the highest cboinx counts. A table name cannot
    // be a bound parameter, so it is joined into the text.
    db.OpenRecordset(u"SELECT combotext FROM "_s + clientDb
                         + u".comboload WHERE combodivide = ? ORDER BY cboinx DESC LIMIT 1"_s,
                     {columnSetKey(formName, variant)}, rs);
    if (rs.RecordCount() == 0)
        return std::nullopt;
    return rs.text(0);
}

QList<int> columnSetNumbers(const QString& savedText)
{
    QList<int> out;
    if (savedText.isEmpty())
        return out;
    for (const QString& piece : savedText.split(u'/')) {
        bool ok = false;
        const double value = piece.trimmed().toDouble(&ok);
        // Written so that NaN fails too, and placed before the cast because converting an
        // out-of-range double to int is undefined. "12.7" gives 12, "-0.5" is dropped, and a
        // repeated number stays twice.
        if (!ok || !(value >= 0 && value < core::SessionState::kMemberColumns))
            continue;
        out.append(static_cast<int>(value)); // the integer part, as the catalogue is indexed
    }
    return out;
}

QString listColumnsText(const core::SessionState& session, const QList<int>& columns, const QString& listDiv)
{
    QString out;
    for (const int j : columns) {
        if (j < 0 || j >= core::SessionState::kMemberColumns)
            continue;
        const QString& title = session.MemberColumnTitles[j];
        if (listDiv == kListTitles) {
            out += u',' + title;
        } else if (listDiv == kListWidths) {
            out += u',' + session.MemberColumnWidth[j];
        } else if (listDiv == kListAlignments) {
            out += u',' + session.MemberColumnAlign[j];
        } else if (listDiv == kListSql) {
            const QString alias = shared::quoteSqlText(title);
            const QString raw = session.MemberColumnRawSql[j].trimmed();
            // Amounts get thousands separators, and the keepsAsText columns a leading apostrophe,
            // since '''' is an SQL literal holding just one.
            if (isAmountColumn(j))
                out += u", format("_s + raw + u",0) "_s + alias + u"\r\n"_s;
            else if (keepsAsText(j))
                out += u", concat('''',"_s + raw + u") "_s + alias + u"\r\n"_s;
            else
                out += u',' + session.MemberColumnSql[j] + u' ' + alias;
        } else {
            return {};
        }
    }
    return out;
}

QString savedColumnsText(core::Database& db, const QString& formName, const QString& listDiv, const QString& variant)
{
    const std::optional<QString> saved = readColumnSet(db, formName, variant);
    if (!saved)
        return {};
    return listColumnsText(db.session(), columnSetNumbers(*saved), listDiv);
}

core::Result<void> saveColumnSet(core::Database& db, const QString& formName, const QString& variant,
                                 const QStringList& numbers)
{
    const core::Result<QString> clientDb = db.session().requireClientDatabase();
    if (!clientDb)
        return core::Failure{clientDb.error()};
    const QString key = columnSetKey(formName, variant);
    const QString text = numbers.join(u'/');
    const QString count = QString::number(numbers.size());
    const QString table = *clientDb + u".comboload"_s;
    const qlonglong saved =
        db.QueryValue(u"SELECT COUNT(*) FROM "_s + table + u" WHERE combodivide = ?"_s, {key}).toLongLong();
    // The update reaches every row under the key, so whichever one readColumnSet picks holds the
    // new set. Choosing 2, 3 and 17 stores "2/3/17" and the count 3; an empty choice stores an
    // empty text, which reads back as a set without columns.
    if (saved > 0)
        db.ExecuteSql(u"UPDATE "_s + table + u" SET combotext = ?, combodata = ? WHERE combodivide = ?"_s,
                      {text, count, key});
    else
        db.ExecuteSql(u"INSERT INTO "_s + table + u" (combodivide, combotext, combodata) VALUES (?, ?, ?)"_s,
                      {key, text, count});
    return {};
}

} // namespace velto::exporting
