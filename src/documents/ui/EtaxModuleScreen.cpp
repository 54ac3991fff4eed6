/*
 * Posts a login form into an embedded browser as soon as the widget is built, and later lets that
 * same browser carry the sign-out. Both requests go through post and run on one profile, so the
 * second carries the cookies of the first. The screen owns the browser until postForm takes it
 * out; from then on m_browser is null and the view deletes itself, with the profile following.
 * openEtaxModulePage therefore has to run before postForm.
 */
#include "documents/ui/EtaxModuleScreen.h"

#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "documents/etax/EtaxUploadRows.h"

#include <QLabel>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineHttpRequest>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace velto::documents {

namespace {

// Upper limit of 15 seconds on the life of the hidden browser, for a sign-out whose load does not
// finish.
constexpr int kSignOutWaitMs = 15000;

// The body must already be form-encoded: it is sent as given under that content type.
void post(QWebEngineView* view, const QString& url, const QByteArray& body)
{
    QWebEngineHttpRequest request{QUrl(url), QWebEngineHttpRequest::Post};
    request.setHeader("Content-Type", "application/x-www-form-urlencoded");
    request.setPostData(body);
    view->load(request);
}

} // namespace

EtaxModuleScreen::EtaxModuleScreen(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(u"frmDoc59_1"_s);
    setWindowTitle(u"전자세금계산서 발행(모듈)"_s);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    auto* header = new QLabel(u"▶ 부가서비스 > 전자세금계산서 발행(모듈)"_s, this);
    header->setObjectName(u"Label1"_s);
    header->setStyleSheet(u"QLabel { color: white; background: #34558b; padding: 8px; }"_s);
    root->addWidget(header);
    // A profile of its own, kept in memory only: the web edition's session
    // lives as long as this screen's browser.
    m_profile = new QWebEngineProfile();
    m_browser = new QWebEngineView(this);
    m_browser->setObjectName(u"WB1"_s);
    m_browser->setPage(new QWebEnginePage(m_profile, m_browser));
    // The profile has no parent because the view can outlive the screen. Qt needs a profile to
    // outlive its pages, and the deferred delete lets the page, a child of the view, go first.
    connect(m_browser, &QObject::destroyed, m_profile, &QObject::deleteLater);
    root->addWidget(m_browser, 1);

    // A missing code only brings a message; the page is opened all the same.
    if (readTaxInvoiceCode(m_context.db()).isEmpty())
        m_context.messages().show(u"영수처리방식에 \"세금계산서\" 이 없습니다."_s);
    openEtaxModulePage();
}

EtaxModuleScreen::~EtaxModuleScreen() = default;

void EtaxModuleScreen::openEtaxModulePage()
{
    core::SessionState& s = m_context.session();
    QString refusal;
    const std::optional<WebEditionSignIn> signIn =
        webEditionSignIn(m_context.install().webEditionSite, s.LoginId, s.LoginPassword, &refusal);
    if (!signIn) {
        m_context.messages().show(refusal);
        return;
    }
    post(m_browser, signIn->url, signIn->body);
    // Set once the request is under way, without waiting for its answer. A refused sign-in returns
    // earlier and leaves the flag as it was.
    s.WebEditionOpen = true;
}

void EtaxModuleScreen::postForm(const QString& url, const QByteArray& body)
{
    // The screen closes right after: the browser leaves it and lives on,
    // unseen, until the sign-out has its answer.
    QWebEngineView* view = m_browser;
    if (!view)
        return;
    m_browser = nullptr;
    layout()->removeWidget(view);
    view->setParent(nullptr);
    view->hide();
    // loadFinished also comes for a failed load, so either result frees the view. If the view goes
    // first, Qt drops the timer call below.
    connect(view, &QWebEngineView::loadFinished, view, &QObject::deleteLater);
    QTimer::singleShot(kSignOutWaitMs, view, &QObject::deleteLater);
    post(view, url, body);
}

} // namespace velto::documents
