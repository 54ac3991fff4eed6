#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace velto::exporting {

// The small window that shows an export being written (frmExcel). It has no
// behaviour of its own: the writer sets its texts and bar.
class ExportProgressWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit ExportProgressWindow(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ExportProgressWindow)

    QLabel* Label1() const { return m_Label1; }
    QLabel* Label2() const { return m_Label2; }
    QProgressBar* PB1() const { return m_PB1; }

private:
    QLabel* m_title;
    QLabel* m_Label1;
    QProgressBar* m_PB1;
    QLabel* m_Label2;
};

} // namespace velto::exporting
