#pragma once

#include "core/ui/PopupDialog.h"
#include "print/LabelPrint.h"

#include <QList>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::print {

// The address-label print "주소 라벨인쇄": the label sheet, the rows, start position and
// repeats, what each label shows; writes the label hand-off file and starts
// the print program with the label template.
class LabelPrintDialog final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LabelPrintDialog)

public:
    // rows: the caller's grid rows 1 to the row count, as the labels read them.
    LabelPrintDialog(core::AppContext& context, LabelCaller caller, QList<LabelRow> rows, QWidget* parent = nullptr);

    // A sheet chosen: its geometry into the fields.
    void chooseSheet(int index);
    // The print button: checks, writes prnlist.prn and starts the print program; closes after a start.
    void print();

    void done(int result) override;

private:
    void buildControls();
    LabelPrintForm form() const;

    core::AppContext& m_context;
    LabelCaller m_caller;
    QList<LabelRow> m_rows;
    QString m_sheetLine;
    QComboBox* m_sheets = nullptr;
    QComboBox* m_order = nullptr;
    QComboBox* m_name = nullptr;
    QComboBox* m_code = nullptr;
    QLabel* m_sheetPicture = nullptr;
    std::array<QLineEdit*, 10> m_fields{};
    std::array<QLineEdit*, 4> m_printSettings{}; // start and end row, start position, repeats
    QPushButton* m_printButton = nullptr;
};

// setForm: the caller's tag ("frm56" or "frm53"), its grid and its row count
// (at least 1); shows the dialog modally over the caller.
void showLabelPrint(core::AppContext& context, const QString& tag, const platform::FlexGrid& grid, int listCnt,
                    QWidget* parent);

} // namespace velto::print
