#pragma once

#include <QFrame>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::mainwin {

// sbbinfo: the four receivable figures of the left panel. They are worked
// out only when the user clicks the title, never at start-up: the sums run
// over every member and would slow every sign-in.
class ReceivablesPanel final : public QFrame
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ReceivablesPanel)

public:
    explicit ReceivablesPanel(core::AppContext& context, QWidget* parent = nullptr);

    // The title's click: recomputes and shows the four figures.
    void RefreshReceivablesSummary();
    // sbbintxt(2)'s click: this month's members without a sale, modally.
    void showNoSaleList();

    QLineEdit* figureBox(int index) const { return m_boxes.at(index); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    core::AppContext& m_context;
    core::Database& m_db;
    QPushButton* m_title = nullptr;
    std::array<QLineEdit*, 4> m_boxes{};
};

} // namespace velto::mainwin
