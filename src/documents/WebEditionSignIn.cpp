/*
 * Prepares the form post that signs a user in to the web edition, or refuses with a message. The
 * short overload fills in the e-tax login page and its target page, then calls the full one, which
 * joins the address, checks login and address, and only then builds the body. The caller does the
 * posting.
 */
#include "documents/WebEditionSignIn.h"

#include "shared/FormHelpers.h"

#include <QHostAddress>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

bool loopback(const QUrl& url)
{
    const QHostAddress host(url.host());
    return url.host() == u"localhost"_s || (!host.isNull() && host.isLoopback());
}

} // namespace

std::optional<WebEditionSignIn> webEditionSignIn(const QString& site, const QString& loginId, const QString& password,
                                                 QString* refusal)
{
    return webEditionSignIn(site, QString::fromUtf16(kEtaxModuleLoginPage), loginId, password, u"sub410"_s, {},
                            refusal);
}

std::optional<WebEditionSignIn> webEditionSignIn(const QString& site, const QString& loginPage, const QString& loginId,
                                                 const QString& password, const QString& usepage,
                                                 const QList<std::pair<QString, QByteArray>>& encodedFields,
                                                 QString* refusal)
{
    QString base = site.trimmed();
    // The login page path begins with a slash, so all trailing ones are dropped from the site
    // first.
    while (base.endsWith(u'/'))
        base.chop(1);
    const QUrl url(base + loginPage);
    const bool secure = url.scheme() == u"https"_s || (url.scheme() == u"http"_s && loopback(url));
    // Tested before the address, so a missing login decides the message when both are wrong.
    // refusal may be null, and is left untouched on success.
    if (loginId.isEmpty() || password.isEmpty()) {
        if (refusal)
            *refusal = u"로그인 정보가 없어 웹버전에 로그인할 수 없습니다."_s;
        return std::nullopt;
    }
    if (!url.isValid() || url.host().isEmpty() || !secure) {
        if (refusal)
            *refusal = u"웹버전 주소가 안전하지 않아 로그인 정보를 보낼 수 없습니다."_s;
        return std::nullopt;
    }
    QByteArray body =
        shared::formUrlEncoded({{u"login_id"_s, loginId}, {u"login_pw"_s, password}, {u"usepage"_s, usepage}});
    // Values arrive percent-encoded and are appended as they are; encoding them again would turn
    // %20 into %2520.
    for (const auto& [name, value] : encodedFields)
        body += '&' + QUrl::toPercentEncoding(name) + '=' + value;
    return WebEditionSignIn{url.toString(), body};
}

} // namespace velto::documents
