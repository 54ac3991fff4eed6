#pragma once

#include "core/ui/PopupDialog.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QWebEngineView;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::documents {

// The bill lines dialog: the four lines the operator's bill mailing prints on the
// client's bills, with a preview of such a bill on the operator's page.
class FreeViewWindow final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FreeViewWindow)

public:
    // Shows the client's newest stored lines, or the defaults when it has
    // none. previewBrowser, the main window's browser, shows the preview.
    explicit FreeViewWindow(core::AppContext& context, QWebEngineView* previewBrowser = nullptr,
                            QWidget* parent = nullptr);

    // The box of line 0 to 3.
    QPlainTextEdit* lineBox(int index) const { return m_boxes.value(index); }

    // "미리보기": sends the preview browser to the preview of the lines as they stand.
    void preview();
    // "적용": stores the lines as the client's newest.
    void apply();

Q_SIGNALS:
    // The preview address the browser was sent to.
    void previewOpened(const QString& url);

private:
    QStringList cleanedLines() const;

    core::AppContext& m_context;
    core::Database& m_db;
    QList<QPlainTextEdit*> m_boxes;
    QStringList m_captions;
    QPushButton* m_previewButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPointer<QWebEngineView> m_previewBrowser;
};

} // namespace velto::documents
