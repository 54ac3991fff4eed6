#pragma once

#include <QUrl>
#include <QWidget>

#include <array>

class QFrame;
class QLabel;
class QToolButton;
class QWebEngineView;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::mainwin {

// The maker's support-board pages (notices, FAQ, board, resources)
// in an embedded browser with back, forward, stop and refresh.
class ResourcesWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ResourcesWindow)

public:
    explicit ResourcesWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~ResourcesWindow() override;

    // The dispatcher's call before it shows the pane: the title and the page.
    void openPage(const QString& title, const QUrl& page);

    QString title() const;
    // The address the browser was last sent to.
    QUrl pageUrl() const { return m_page; }
    QWebEngineView* browser() const { return m_browser; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // mode 0 reloads the current page; any other mode does nothing.
    void RefreshPage(int mode);

    QFrame* m_bar = nullptr;
    QLabel* m_title = nullptr;
    std::array<QToolButton*, 4> m_buttons{};
    QWebEngineView* m_browser = nullptr;
    QUrl m_page;
};

} // namespace velto::mainwin
