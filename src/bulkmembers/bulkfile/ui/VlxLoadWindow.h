#pragma once

#include "core/ui/PopupDialog.h"

class QRadioButton;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::bulkmembers {

// The scheduled-amount workbook's window: asks which number the workbook keys
// its members by, writes expexcel/setting2.ini and opens expexcel/edituser.xls.
// The workbook's own macros read the file; none is run from here.
class VlxLoadWindow final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VlxLoadWindow)

public:
    explicit VlxLoadWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~VlxLoadWindow() override;

    void setTitle(const QString& title);
    // "Excel 실행".
    void runExcel();

private:
    core::AppContext& m_context;
    QRadioButton* m_byPayer = nullptr;
    QRadioButton* m_byExtKey = nullptr;
    QPushButton* m_run = nullptr;
};

} // namespace velto::bulkmembers
