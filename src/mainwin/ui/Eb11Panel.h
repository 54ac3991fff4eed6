#pragma once

#include <QGroupBox>

#include <memory>

class QLabel;
class QLineEdit;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::mainwin {

class Eb11KftcCheck;

// Frame_eb11: where the client's bank-lodged applications (EB11) stand, one
// row for what KFTC or the relay holds, one for the newest file taken in.
class Eb11Panel final : public QGroupBox
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Eb11Panel)

public:
    explicit Eb11Panel(core::AppContext& context, QWidget* parent = nullptr);
    ~Eb11Panel() override;

    // Refreshes both rows; the main window calls it once on its member start,
    // the link "조회" on every click.
    void RefreshEb11Summary();
    // The pointer left the link for the frame or the left panel.
    void clearLinkUnderline();

    // The KFTC module's status check; by default the module is not available,
    // and a null check keeps the one in place.
    void setKftcCheck(std::unique_ptr<Eb11KftcCheck> check);

    QLineEdit* pendingBox() const { return m_pending; }
    QLineEdit* latestBox() const { return m_latest; }
    QLabel* holderLabel() const { return m_holder; }
    QLabel* searchLink() const { return m_link; }
    bool pendingHighlighted() const { return m_highlighted; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setPendingColour(bool highlighted);
    void setLinkUnderline(bool on);

    core::AppContext& m_context;
    core::Database& m_db;
    std::unique_ptr<Eb11KftcCheck> m_check;
    QLabel* m_holder = nullptr;
    QLineEdit* m_pending = nullptr;
    QLineEdit* m_latest = nullptr;
    QLabel* m_link = nullptr;
    bool m_highlighted = false;
};

} // namespace velto::mainwin
