#pragma once

#include "shared/ui/GridWorkPanel.h"
#include "bulkmembers/bulkfile/BulkFileReading.h"

#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::bulkmembers {

// frmDoc50, "엑셀일괄등록(VLX)": opens a bulk file, checks and stages its
// records and shows them with their findings; applies it, or writes the
// findings back into it; prepares and opens the bulk workbooks.
class BulkFileWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BulkFileWindow)

public:
    explicit BulkFileWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~BulkFileWindow() override;

    // vlxopen
    void openFile();
    // scrmenu(0)
    void applyFile();
    // scrmenu(1) and scrmenu(3): setting.ini and the registration or customer-information workbook.
    void openCodeListWorkbook(bool customerInfo);
    // scrmenu(2): the scheduled-amount workbook's dialog.
    void openAmountWorkbook();
    // A header click: ascending first, then alternating on the same column.
    void sortByHeader(int col);

    const BulkFileState& state() const { return m_state; }
    const QString& virtualBankList() const { return m_virtualBanks; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void clearGrid(int cols);
    void showGrid(const BulkGrid& grid);
    void dropStaging();
    QList<QStringList> gridRows() const;
    ServerCall serverCall() const;

    core::AppContext& m_context;
    BulkFileSession m_session;
    BulkFileState m_state;
    QString m_virtualBanks;
    QLineEdit* m_path = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_menu[4] = {};
    platform::FlexGrid* m_grid = nullptr;
    shared::GridWorkPanel m_work;
    int m_sortColumn = -1;
    bool m_sortAscending = false;
};

} // namespace velto::bulkmembers
