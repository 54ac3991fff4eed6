#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <span>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::exporting {

// A grid as the exporter reads it: cell texts by row and column (row 0 holds
// the headers), how many rows are fixed header rows, and each column's
// alignment code (1 left, 4 centre, 7 right).
struct ExportTable
{
    QList<QStringList> cells;
    int fixedRows = 1;
    QList<int> alignments;

    int rows() const { return static_cast<int>(cells.size()); }
    int cols() const { return static_cast<int>(alignments.size()); }
    QString text(int row, int col) const;
    int alignment(int col) const { return alignments.value(col, 1); }
};

// A column that shows account or resident numbers: its header, trimmed, is
// exactly "계좌번호", "예금주번호" or "주민번호".
bool isPrivacyHeader(const QString& header);

// The company's xls_acnt_permit, read afresh. A missing company row or a null
// value reads as "0", so that privacy columns stay out when in doubt.
QString ReadExcelPermit(core::Database& db);

// True when privacy columns may be written: support mode, or a permit other than "0".
bool privacyColumnsAllowed(const QString& permit, bool supportMode);

struct OfferedColumn
{
    int column = 0;
    QString title; // the header, trimmed
};

// The columns the choice dialog offers, 0 to lastCol in order (lastCol 0: all
// but the grid's last column). Privacy columns are left out only when they may
// not be written and the caller asked to mask them; a screen may name titles
// of its own that are withheld with them.
QList<OfferedColumn> columnsToOffer(const ExportTable& table, int lastCol, const QString& permit, bool supportMode,
                                    bool maskPrivate, const QStringList& ownPrivate = {});
// The same over the columns a list names as its export, in their order; a
// column the grid does not have is not offered.
QList<OfferedColumn> columnsToOffer(const ExportTable& table, std::span<const int> columns, const QString& permit,
                                    bool supportMode, bool maskPrivate, const QStringList& ownPrivate = {});

// One item of the choice dialog's list: key "TM" + column number.
struct ChoiceItem
{
    QString key;
    QString text;
    bool ticked = false;
};

// The answer of the choice dialog: the column numbers of the ticked items in
// list order, joined by commas; privacy items are dropped when they may not be
// written. Empty when nothing is taken.
QString columnChoiceFrom(const QList<ChoiceItem>& items, const QString& permit, bool supportMode);
QList<int> parseColumnChoice(const QString& choice);

// The local clock as "yymmddhhmmss", for the proposed file name.
QString exportTimeStamp(const QDateTime& time);

} // namespace velto::exporting
