#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::members {

// The duplicate members "▶ 회원관리 > 중복회원": the members of one settle method who share
// an account holder's number, an account number or an external key with
// another, grouped under the shared value. Reads only.
class DuplicateMembersWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DuplicateMembersWindow)

public:
    explicit DuplicateMembersWindow(core::AppContext& context, QWidget* parent = nullptr);

    void SearchDuplicates();
    void exportToExcel();

private:
    core::AppContext& m_context;
    QComboBox* m_settle = nullptr;
    QComboBox* m_state = nullptr;
    QComboBox* m_kind = nullptr;
    QPushButton* m_search = nullptr;
    QToolButton* m_export = nullptr;
    QLabel* m_caption = nullptr;
    QLabel* m_count = nullptr;
    platform::FlexGrid* m_grid = nullptr;
};

} // namespace velto::members
