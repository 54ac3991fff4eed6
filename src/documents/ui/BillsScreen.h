#pragma once

#include "core/ui/ScreenRoles.h"

#include <QWidget>

#include <array>

class QDateEdit;
class QLabel;
class QPushButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::documents {

// The issued bills "청구서 발행": the creation batches of a range of issue months and
// the bills of one batch, their mailing through the operator's mail script,
// the deletes, the preview of a bill in the browser, the bill layout editor
// and the bill creation.
class BillsScreen final : public QWidget, public core::BillListRole, public core::OpensScreensRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BillsScreen)

public:
    explicit BillsScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~BillsScreen() override;

    void setScreenOpener(core::ScreenOpener* opener) override { m_opener = opener; }
    void reloadBatches() override { ListBillDates(); }

    void ListBillDates();
    void ListBillsOfDate();
    void MailBillsOfDate();
    void MailOneBill();
    void DeleteBillsOfDate();
    void DeleteOneBill();
    void PreviewBill();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildControls();
    void openCreation();
    void openLayoutEditor();
    void emptyBills();

    core::AppContext& m_context;
    core::Database& m_db;
    core::ScreenOpener* m_opener = nullptr;
    std::array<QDateEdit*, 2> m_months{};
    std::array<QPushButton*, 3> m_commands{};
    std::array<QPushButton*, 4> m_clear{};
    platform::FlexGrid* m_batches = nullptr;
    platform::FlexGrid* m_bills = nullptr;
    QLabel* m_batchCount = nullptr;
    QLabel* m_billCount = nullptr;
};

} // namespace velto::documents
