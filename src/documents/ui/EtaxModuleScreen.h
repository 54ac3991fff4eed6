#pragma once

#include "core/ui/ScreenRoles.h"
#include "documents/WebEditionSignIn.h"

#include <QWidget>

class QLabel;
class QWebEngineProfile;
class QWebEngineView;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::documents {

// The e-tax invoice module "전자세금계산서 발행(모듈)": the web edition's e-tax module in a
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
    QWebEngineView* browser() const { return m_browser; }

private:
    core::AppContext& m_context;
    QWebEngineProfile* m_profile = nullptr;
    QWebEngineView* m_browser = nullptr;
};

} // namespace velto::documents
