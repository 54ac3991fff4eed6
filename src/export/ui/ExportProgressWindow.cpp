/*
 * Builds a small fixed-size window, centred on the primary screen, whose labels and bar an export
 * updates while it writes.
 */
#include "export/ui/ExportProgressWindow.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::exporting {

namespace {
// At 96 dpi a pixel is 15 twips, so the window's 5490 by 1995 twips become 366 by 133 pixels.
constexpr int kTwipsPerPixel = 15;
}

// The window flags ask for a title bar but no close button, so the bar offers no way to dismiss
// the window during a write.
ExportProgressWindow::ExportProgressWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_title(new QLabel(u"엑셀 변환"_s, this)),
      m_counter(new QLabel(u"정보를 엑셀 변환중 입니다."_s, this)),
      m_bar(new QProgressBar(this)),
      m_file(new QLabel(u"Excel 화일을 생성하고 있습니다."_s, this))
{
    setObjectName(u"frmExcel"_s);
    setWindowTitle(u"엑셀 변환"_s);
    m_title->setObjectName(u"lblTitle"_s);
    m_counter->setObjectName(u"Label1"_s);
    m_bar->setObjectName(u"PB1"_s);
    m_file->setObjectName(u"Label2"_s);
    m_file->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_title);
    layout->addWidget(m_counter);
    layout->addWidget(m_bar);
    layout->addWidget(m_file);
    setFixedSize(5490 / kTwipsPerPixel, 1995 / kTwipsPerPixel);
    // Without a primary screen the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - rect().center());
    }
}

} // namespace velto::exporting
