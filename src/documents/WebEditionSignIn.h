#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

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

} // namespace velto::documents
