/*
 * Builds the parts that file screens share: a heading, a pair of date boxes and the closing of a
 * screen's window. The pieces are children of the screen passed in, which deletes them; placing
 * the date boxes and dating them is left to the caller. One event filter object serves both boxes.
 */
#include "kftcfiles/ui/FileScreenParts.h"

#include <QBoxLayout>
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiSubWindow>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

// Enter in a date box moves on as Tab does; the box never sees the key.
class EnterMovesOn final : public QObject
{
public:
    explicit EnterMovesOn(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            auto* box = qobject_cast<QWidget*>(watched);
            if (box && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
                box->nextInFocusChain()->setFocus(Qt::TabFocusReason);
                // Stopping the key here does not lose the edit: the box finishes it when the focus
                // leaves.
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void addScreenHeading(QBoxLayout* layout, QWidget* screen, const QString& path, const QString& caption)
{
    auto* pathLabel = new QLabel(path, screen);
    pathLabel->setObjectName(u"Label1"_s);
    auto* titlePanel = new QFrame(screen);
    titlePanel->setObjectName(u"rePan"_s);
    titlePanel->setFrameShape(QFrame::StyledPanel);
    auto* titleLayout = new QHBoxLayout(titlePanel);
    auto* title = new QLabel(caption, titlePanel);
    title->setObjectName(u"Label2"_s);
    // The font is copied and set back, so only its weight changes.
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleLayout->addStretch();
    titleLayout->addWidget(title);
    titleLayout->addStretch();
    layout->addWidget(pathLabel);
    layout->addWidget(titlePanel);
}

std::array<QDateEdit*, 2> makePeriodBoxes(QWidget* screen)
{
    auto* enter = new EnterMovesOn(screen);
    std::array<QDateEdit*, 2> boxes{};
    for (int i = 0; i < 2; ++i) {
        boxes[i] = new QDateEdit(screen);
        boxes[i]->setObjectName(u"DT1_"_s + QString::number(i));
        boxes[i]->setCalendarPopup(true);
        boxes[i]->setDisplayFormat(u"yyyy-MM-dd"_s);
        boxes[i]->installEventFilter(enter);
    }
    return boxes;
}

// In an MDI area the frame around the screen is what has to close; with another parent or none,
// the screen closes itself.
void closeScreenWindow(QWidget* screen)
{
    if (auto* frame = qobject_cast<QMdiSubWindow*>(screen->parentWidget()))
        frame->close();
    else
        screen->close();
}

} // namespace velto::kftcfiles
