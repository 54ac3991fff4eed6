#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

class QWebEngineProfile;
class QWebEngineView;

namespace velto::donations {

// The print of a receipt run: the web edition's print page in a window of its
// own, signed in by a posted form (the password never in an address), with a
// browser profile kept in memory only. Pages the print page opens come up in
// windows of their own; "인쇄" prints the page through the print dialog.
class GiftPrintWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GiftPrintWindow)

public:
    // A window for the posted sign-in; profile nullptr makes one of its own.
    GiftPrintWindow(const QString& url, const QByteArray& body, QWebEngineProfile* profile = nullptr);
    ~GiftPrintWindow() override;

    QWebEngineView* browser() const { return m_view; }

private:
    void printPage();

    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_view = nullptr;
};

} // namespace velto::donations
