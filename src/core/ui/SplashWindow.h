#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace velto::core {

class AppContext;

// The small wait window shown while the slow steps after sign-in run, and by
// other long steps that put their own line into it.
class SplashWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SplashWindow)

public:
    // The customer centre it names comes from the context's installation settings.
    explicit SplashWindow(const AppContext& context, QWidget* parent = nullptr);
    ~SplashWindow() override;

    // The line under the title; closing the window sets it back.
    void setMessage(const QString& text);
    // The current upgrade step.
    void setStep(const QString& text);
    QString message() const;
    QString step() const;

    static QString defaultMessage();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void blink();

    QLabel* m_message = nullptr;
    QLabel* m_step = nullptr;
    QFrame* m_block = nullptr;
    QTimer* m_timer = nullptr;
};

} // namespace velto::core
