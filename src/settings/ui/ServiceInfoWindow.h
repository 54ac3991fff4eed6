#pragma once

#include "settings/ServiceInfo.h"

#include <QWidget>

#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QScrollBar;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::settings {

// "CMS 및 입출금 정보 관리": what the operator set up for the
// client, read-only; a panel copies a passbook notation to the clipboard.
class ServiceInfoWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServiceInfoWindow)

public:
    // Where a copied text goes: the system clipboard unless a test records it.
    using ClipboardWriter = std::function<void(const QString&)>;

    explicit ServiceInfoWindow(core::AppContext& context, QWidget* parent = nullptr);

    void setClipboardWriter(ClipboardWriter writer) { m_clipboard = std::move(writer); }

    void togglePassbookPanel();
    void copyPassbook();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildPath();
    void buildBoxes();
    // The sections' captions and boxes, three to a row; boxes no section names stay hidden.
    void placeSections();
    void buildPassbookPanel();
    void buildScroll();
    void showInfo(const ServiceInfo& info);
    void placePanel();

    core::AppContext& m_context;
    ClipboardWriter m_clipboard;
    QWidget* m_pan = nullptr;
    std::array<QLineEdit*, kServiceBoxes> m_boxes{};
    QLabel* m_virtualCaption = nullptr;
    QLabel* m_payerStyle = nullptr;
    QWidget* m_passbookHelp = nullptr;
    QFrame* m_passbookPanel = nullptr;
    QComboBox* m_passbookList = nullptr;
    QScrollBar* m_scroll = nullptr;
};

} // namespace velto::settings
