#pragma once

#include "print/HandOffFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::print {

// The address labels of a run of grid rows: the sheet and what goes on each
// label, the checks of the print button and the label form of the hand-off
// file (template 9), which the print program lays out on the sheet.

inline constexpr int kLabelTemplate = 9;
inline constexpr int kHandEnteredSheet = 6;

// The grid a caller hands the dialog: its tag chooses the columns read.
enum class LabelCaller { AddressLabels, DonationReceipts };
// "frm56" or "frm53"; nothing for any other tag.
std::optional<LabelCaller> labelCallerOf(const QString& tag);

// One grid row as the labels read it.
struct LabelRow
{
    QString payer;
    QString key; // the external key as the label shows it
    QString company;
    QString customer;
    QString address;
    QString detail;
    QString zip;
};
// Reads the caller's columns of one row through cell(column).
LabelRow labelRowOf(LabelCaller caller, const std::function<QString(int column)>& cell);

// The seven entries of the sheet list; the sheet code is the five characters from the sixth.
QStringList labelSheetEntries();
QString sheetCode(int sheet);

// The ten geometry values: page width and height, top and left margin,
// columns, rows, label width and height, vertical and horizontal pitch.
using SheetGeometry = std::array<QString, print::kLabelSheetValues>;
// The first paper_label row whose name holds the code, as the database gives
// its values; nothing when there is none.
std::optional<SheetGeometry> readSheetGeometry(core::Database& db, const QString& code);
// The hand-entered A4 sheet: 210 by 296 and zeros.
SheetGeometry handEnteredGeometry();
// Each value followed by "[S]".
QString geometryLine(const SheetGeometry& values);

// The print dialog's choices.
struct LabelPrintForm
{
    LabelCaller caller = LabelCaller::AddressLabels;
    int rowCount = 0;
    QString startRow = QStringLiteral("1");
    QString endRow;
    QString startPosition = QStringLiteral("1");
    QString repeat = QStringLiteral("1");
    int order = 0;      // 반복방법: 0 순번연속, else 전체인쇄반복
    int nameChoice = 0; // 상호/고객명: 0 상호, 1 고객명, 2 상호(고객명); -1 none
    int codeChoice = 0; // 코드표시: 0 납부자번호, 1 외부참조키, 2 both, 3 표시안함; -1 none
    int sheet = 0;
    SheetGeometry fields; // the paper and label boxes as shown
    QString sheetLine;    // the predefined sheet's geometry line; empty when its row is missing
};

// What the print button decided: the print settings as they stand after the
// first step (a text that is no number becomes "1"), and the refusal, if any.
struct LabelCheck
{
    QString startRow;
    QString endRow;
    QString startPosition;
    QString repeat;
    QString refusal;
    bool refused() const { return !refusal.isEmpty(); }
};
LabelCheck checkLabelPrint(const LabelPrintForm& form);

// The label line of one row by the code and name choices.
QString labelLine(LabelCaller caller, const LabelRow& row, int codeChoice, int nameChoice);

// The hand-off file of a checked form: company line, geometry line, the
// skipped positions as blank labels, the labels in print order, "--[NEXT]--".
// rows holds the grid's rows 1 to rowCount (index 0 is row 1).
print::HandOff labelHandOff(const QString& company, const LabelPrintForm& form, const LabelCheck& check,
                            const QList<LabelRow>& rows);

} // namespace velto::print
