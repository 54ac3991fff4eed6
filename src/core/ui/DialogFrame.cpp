/*
 * Draws a dialog's title strip and turns left-button drags on it into moves of the form's window.
 * A press records the starting positions, the first move offers the drag to DragForm, and if that
 * declines, the strip positions the window itself until the release. The form is held by a
 * QPointer, which turns null when the form is destroyed, so the handlers test it first.
 */
#include "core/ui/DialogFrame.h"

#include "core/ui/WindowHelpers.h"

#include <QBoxLayout>
#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velto::core {

DialogFrame::DialogFrame(const QString& title, QWidget* form) : QWidget(form), m_form(form)
{
    setObjectName(u"Image1"_s);
    // A QWidget subclass without its own painting shows a style-sheet background only with this
    // attribute.
    setAttribute(Qt::WA_StyledBackground);
    setBackground(u"#466198"_s);
    setCursor(Qt::SizeAllCursor);

    m_title = new QLabel(title, this);
    m_title->setObjectName(u"lblTitle"_s);
    // Presses on the title text belong to the strip, so the text drags too.
    m_title->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_close = new QToolButton(this);
    m_close->setObjectName(u"imgClose"_s);
    m_close->setText(u"X"_s);
    m_close->setToolTip(u"닫기"_s);
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 4, 4, 4);
    // The stretch gives the title all spare width, which keeps the close button at the right end.
    layout->addWidget(m_title, 1);
    layout->addWidget(m_close);

    connect(m_close, &QToolButton::clicked, this, &DialogFrame::closeForm);
}

DialogFrame* DialogFrame::install(const QString& title, QWidget* form)
{
    // setWindowFlags hides a widget that is already showing, so install belongs before the form is
    // shown.
    form->setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    form->setWindowTitle(title);
    auto* strip = new DialogFrame(title, form);
    // With another kind of layout, or none yet, the strip is still a child of the form but is
    // placed in no layout.
    if (auto* box = qobject_cast<QBoxLayout*>(form->layout()))
        box->insertWidget(0, strip);
    return strip;
}

QString DialogFrame::title() const
{
    return m_title->text();
}

void DialogFrame::setTitle(const QString& title)
{
    m_title->setText(title);
}

void DialogFrame::setBackground(const QString& colour)
{
    // By type, not by object name: a form may rename the parts to its own control names.
    setStyleSheet(u"velto--core--DialogFrame { background-color: "_s + colour
                  + u"; }"
                    "QLabel { color: white; font-weight: bold; }"
                    "QToolButton { color: white; font-weight: bold; border: none; }"_s);
}

void DialogFrame::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_form) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_triedSystemMove = false;
    m_pressGlobal = event->globalPosition().toPoint();
    m_formStart = m_form->window()->pos();
    event->accept();
}

void DialogFrame::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_pressed || !(event->buttons() & Qt::LeftButton) || !m_form) {
        QWidget::mouseMoveEvent(event);
        return;
    }
    // DragForm is asked once per press, and on the first move, so a plain click starts no window
    // move.
    if (!m_triedSystemMove) {
        m_triedSystemMove = true;
        if (DragForm(m_form)) {
            // The window system runs the move loop from here on.
            m_pressed = false;
            event->accept();
            return;
        }
    }
    // The offset counts from the press, not from the last event: a window at (100, 50) pressed at
    // (300, 60) with the pointer now at (310, 80) goes to (110, 70).
    m_form->window()->move(m_formStart + (event->globalPosition().toPoint() - m_pressGlobal));
    event->accept();
}

void DialogFrame::mouseReleaseEvent(QMouseEvent* event)
{
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
}

void DialogFrame::closeForm()
{
    if (!m_form)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(m_form.data()))
        dialog->reject();
    else
        m_form->close();
}

} // namespace velto::core
