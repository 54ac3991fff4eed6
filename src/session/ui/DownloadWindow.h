#pragma once

#include "session/Update.h"

#include <QWidget>

class QLabel;

namespace velto::session {

// The small progress window the updater shows while it checks
// the governed files and fetches a new main program.
class DownloadWindow final : public QWidget, public UpdateProgress
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadWindow)

public:
    explicit DownloadWindow(QWidget* parent = nullptr);
    ~DownloadWindow() override;

    void showWindow() override;
    void hideWindow() override;
    void setStampCaption(const QString& caption) override;
    void setTitle(const QString& text) override;
    void started(qint64 total) override;
    void advanced(qint64 done) override;
    void finished() override;
    void setBusy(bool busy) override;
    void yield() override;

    // "파일 (dornsystem.exe)을 다운로드 하는 중입니다.."
    void ShowDownloadingMainProgram();
    // Bar and percent texts for done of total bytes.
    void ShowDownloadProgress(qint64 done, qint64 total);

    int percentShown() const { return m_percent; }

private:
    QLabel* m_title = nullptr;
    QWidget* m_box = nullptr;
    QWidget* m_bar = nullptr;
    QLabel* m_statOnBar = nullptr;
    QLabel* m_statInBox = nullptr;
    QLabel* m_stamp = nullptr;
    qint64 m_total = 0;
    int m_percent = 0;
    bool m_busy = false;
};

} // namespace velto::session
