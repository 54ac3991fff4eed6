#pragma once

#include "core/ui/ScreenRoles.h"

#include <QWidget>

class QLabel;
class QWebEngineProfile;
class QWebEngineView;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::documents {

// The web edition's sign-in page: its login page with the session's login
// posted to it; the password only in the body and only over HTTPS (or to this
// machine); false with a message when the address does not allow it.
struct WebEditionSignIn
{
    QString url;
    QByteArray body;
};
std::optional<WebEditionSignIn> webEditionSignIn(const QString& site, const QString& loginId, const QString& password,
                                                 QString* refusal);
// The login pages: the e-tax module's folder on the service host, the web
// edition's own on its host (the donation receipts' print).
inline constexpr char16_t kEtaxModuleLoginPage[] = u"/veltocmskr/web_velto/vb_login.php";
inline constexpr char16_t kWebEditionLoginPage[] = u"/web_velto/vb_login.php";
// The same sign-in at the login page given, leading to another page of the web
// edition (usepage), with the page's own values after the login, each already
// percent-encoded.
std::optional<WebEditionSignIn> webEditionSignIn(const QString& site, const QString& loginPage, const QString& loginId,
                                                 const QString& password, const QString& usepage,
                                                 const QList<std::pair<QString, QByteArray>>& encodedFields,
                                                 QString* refusal);

// frmDoc59_1 "전자세금계산서 발행(모듈)": the web edition's e-tax module in a
// browser of its own (an off-the-record profile), signed in with the
// program's login when it opens. While it is open the main window's sign-out
// goes through this browser, with the session cookie of its sign-in.
class EtaxModuleScreen final : public QWidget, public core::WebEditionPageRole
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EtaxModuleScreen)

public:
    explicit EtaxModuleScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~EtaxModuleScreen() override;

    void openEtaxModulePage();
    void postForm(const QString& url, const QByteArray& body) override;
    QWebEngineView* browser() const { return m_WB1; }

private:
    core::AppContext& m_context;
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_WB1 = nullptr;
};

} // namespace velto::documents
