/*
 * Decides which columns of a grid may go into an export. columnsToOffer() gives a dialog its
 * columns, columnChoiceFrom() turns the ticked items into a text such as "0,3,5", and
 * parseColumnChoice() turns that text back into column numbers. Private columns are tested against
 * the company's permit in the offer, if the caller masks them, and again in the answer, so the
 * permit has to be read first.
 */
#include "export/GridExport.h"

#include "core/Database.h"
#include "core/SessionState.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::exporting {

QString ExportTable::text(int row, int col) const
{
    // The row is checked because indexing a QList out of range is undefined, while value() answers
    // an empty text for a column the row lacks.
    if (row < 0 || row >= rows())
        return {};
    return cells[row].value(col);
}

bool isPrivacyHeader(const QString& header)
{
    const QString t = header.trimmed();
    return t == u"계좌번호"_s || t == u"예금주번호"_s || t == u"주민번호"_s;
}

QString ReadExcelPermit(core::Database& db)
{
    const QVariant v = db.QueryValue(u"SELECT xls_acnt_permit FROM dornsystem.admin_company WHERE inx = ?"_s,
                                     {QVariant::fromValue<qlonglong>(db.session().CompanyIndex)});
    if (v.isNull())
        return u"0"_s;
    return v.toString();
}

bool privacyColumnsAllowed(const QString& permit, bool supportMode)
{
    return supportMode || permit != u"0"_s;
}

QList<OfferedColumn> columnsToOffer(const ExportTable& table, int lastCol, const QString& permit, bool supportMode,
                                    bool maskPrivate, const QStringList& ownPrivate)
{
    // With 6 columns a lastCol of 0 becomes 4, so 0 to 4 are offered; a lastCol of 8 is cut to 5
    // by the next step.
    if (lastCol == 0)
        lastCol = table.cols() - 2;
    lastCol = std::min(lastCol, table.cols() - 1);
    QList<int> columns;
    for (int c = 0; c <= lastCol; ++c)
        columns.append(c);
    return columnsToOffer(table, std::span<const int>(columns.constData(), columns.size()), permit, supportMode,
                          maskPrivate, ownPrivate);
}

QList<OfferedColumn> columnsToOffer(const ExportTable& table, std::span<const int> columns, const QString& permit,
                                    bool supportMode, bool maskPrivate, const QStringList& ownPrivate)
{
    const bool hidePrivacy = maskPrivate && !privacyColumnsAllowed(permit, supportMode);
    QList<OfferedColumn> out;
    for (const int c : columns) {
        if (c < 0 || c >= table.cols())
            continue;
        const QString header = table.text(0, c);
        if (hidePrivacy && (isPrivacyHeader(header) || ownPrivate.contains(header.trimmed())))
            continue;
        out.append({c, header.trimmed()});
    }
    return out;
}

QString columnChoiceFrom(const QList<ChoiceItem>& items, const QString& permit, bool supportMode)
{
    const bool privacyAllowed = privacyColumnsAllowed(permit, supportMode);
    QStringList taken;
    for (const ChoiceItem& item : items) {
        if (!item.ticked)
            continue;
        // Tested here whatever the offer did, as an unmasked offer can still show a private
        // column.
        if (!privacyAllowed && isPrivacyHeader(item.text))
            continue;
        QString number = item.key;
        if (number.startsWith(u"TM"_s))
            number.remove(0, 2);
        taken.append(number);
    }
    return taken.join(u',');
}

QList<int> parseColumnChoice(const QString& choice)
{
    QList<int> out;
    for (const QString& part : choice.split(u',', Qt::SkipEmptyParts)) {
        bool ok = false;
        const int col = part.toInt(&ok);
        // Parts that are negative or no number are skipped, so "0,x,3" gives 0 and 3; duplicates
        // stay.
        if (ok && col >= 0)
            out.append(col);
    }
    return out;
}

QString exportTimeStamp(const QDateTime& time)
{
    return time.toString(u"yyMMddHHmmss"_s);
}

} // namespace velto::exporting
