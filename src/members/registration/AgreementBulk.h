#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace velto::core {
class AppContext;
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::shared {
class EvidenceStore;
} // namespace velto::shared

namespace velto::members {

// The bulk agreement-evidence screen's work: the sheet reading, the folder
// listing, the file check and the apply, over the rows its grid shows.

// The grid's columns.
enum AgreementColumn : int {
    ColError = 0,
    ColMember = 1,
    ColExtKey = 2,
    ColCompany = 3,
    ColUserName = 4,
    ColBankCode = 5,
    ColAccountNo = 6,
    ColAccountName = 7,
    ColAccountJumin = 8,
    ColKind = 9,
    ColPath = 10,
    ColSequence = 11,
    AgreementColumnCount = 12,
};

// One grid row: the texts of its twelve columns.
struct AgreementRow
{
    QStringList cells = QStringList(AgreementColumnCount);

    QString cell(int col) const { return cells.value(col); }
    void setCell(int col, const QString& text) { cells[col] = text; }
};

// Called after each row: done so far and the total.
using Progress = std::function<void(int done, int total)>;

// The three titled columns of sheet1 as read: titles and data rows in sheet
// order. A key cell that holds no value is "blank" (a cell of spaces is not).
struct SheetCells
{
    QString text[3];
    bool keyBlank = false;
};
struct AgreementSheet
{
    QString titles[3];
    QList<SheetCells> rows;
};

// Reads the worksheet named "sheet1" (any letter case) of an Excel 97-2003
// workbook: its first row's titles and the first three columns of every
// further row. An integral number reads "123", an empty cell "". Fails when
// the file is no such workbook or has no such worksheet.
core::Result<AgreementSheet> readSheetFile(const QString& path);

// The outcome of a reading or listing: the rows, or the box to show instead.
struct AgreementReading
{
    QList<AgreementRow> rows;
    QString message;        // shown when not empty; the grid stays empty then
    int blankKeyRows = 0;   // sheet rows whose key cell is blank: never matched, reported
    QList<int> columnBytes; // the longest text of columns 0 to 10 in CP949 bytes, headers included
};

// Sheet mode. The titles decide the key (납부자번호: member_inx, 외부참조키:
// ext_key); each row is matched to a new member (remove 1, cms_status 0) of
// the login's scope, the lowest member number where several share the key.
// The lookups go in batches of at most 10,000 keys. A failed lookup ends the
// program in the query core.
AgreementReading ReadAgreementSheet(core::Database& db, const AgreementSheet& sheet, const Progress& progress = {});
// The same from the file; a file that cannot be read gives the format box.
AgreementReading ReadAgreementSheet(core::Database& db, const QString& path, const Progress& progress = {});

// Folder mode: the k-th evidence file of the folder (name order) with the k-th
// new CMS member without evidence (member number order), as many pairs as the
// shorter list has.
AgreementReading ListAgreementFolder(core::Database& db, const QString& folder, const Progress& progress = {});

// The file check of one row (rules a to f, the first that applies); empty when
// the row passes.
QString checkAgreementFile(const AgreementRow& row);
// Appends each row's file check to its error column. Answers whether a row
// had an empty error column before any file was examined (the apply button
// is enabled on that).
bool CheckAgreementFiles(QList<AgreementRow>& rows, const Progress& progress = {});

// The kind the grid's kind editor writes for a chosen kind text, given the
// row's path; hint is the box to show (empty: none).
struct KindChoice
{
    QString kind;
    int index = 0; // the editor's item that ends selected
    QString hint;
};
KindChoice chooseKind(const QString& currentKind, int chosenIndex, const QString& path);

// Uploads every row whose error column is empty and marks its member's
// evidence as set; the others keep their error or get the reason written.
// Runs in the rows' order. Writes the run's process-log line and answers the
// number of members set.
int ApplyAgreementFiles(core::AppContext& context, shared::EvidenceStore& store, QList<AgreementRow>& rows,
                        const Progress& progress = {});
// The run's closing box.
QString appliedMessage(int applied);

} // namespace velto::members
