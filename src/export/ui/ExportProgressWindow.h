#pragma once

#include <QWidget>

class QLabel;
class QProgressBar;

namespace velto::exporting {

// The small window that shows an export being written. It has no
// behaviour of its own: the writer sets its texts and bar.
class ExportProgressWindow final : public QWidget
{
    Q_OBJECT

public:
    explicit ExportProgressWindow(QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ExportProgressWindow)

    // The count of rows written so far.
    QLabel* counterLabel() const { return m_counter; }
    // What is being written: the step, then the file's path.
    QLabel* fileLabel() const { return m_file; }
    QProgressBar* progressBar() const { return m_bar; }

private:
    QLabel* m_title;
    QLabel* m_counter;
    QProgressBar* m_bar;
    QLabel* m_file;
};

} // namespace velto::exporting
