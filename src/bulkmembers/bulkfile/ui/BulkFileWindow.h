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

// The bulk-file screen, "엑셀일괄등록(VLX)": opens a bulk file, checks and
// stages its records and shows them with their findings; applies it, or writes
// the findings back into it; prepares and opens the bulk workbooks.
class BulkFileWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BulkFileWindow)

public:
    explicit BulkFileWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~BulkFileWindow() override;

    // "VLX 열기".
    void openFile();
    // "VLX 파일적용".
    void applyFile();
    // "신규등록" and "고객정보변경": setting.ini and the registration or customer-information workbook.
    void openCodeListWorkbook(bool customerInfo);
    // "매출액변경": the scheduled-amount workbook's dialog.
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
    // The buttons held while a file is read or applied.
    QList<QWidget*> commands() const;
    QList<QStringList> gridRows() const;
    ServerCall serverCall() const;

    core::AppContext& m_context;
    BulkFileSession m_session;
    BulkFileState m_state;
    QString m_virtualBanks;
    QLineEdit* m_path = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_apply = nullptr;
    QPushButton* m_registrationWorkbook = nullptr;
    QPushButton* m_amountWorkbook = nullptr;
    QPushButton* m_customerInfoWorkbook = nullptr; // for the listed clients and in support mode
    platform::FlexGrid* m_grid = nullptr;
    shared::GridWorkPanel m_work;
    int m_sortColumn = -1;
    bool m_sortAscending = false;
};

} // namespace velto::bulkmembers
