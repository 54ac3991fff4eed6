#pragma once

#include <QPoint>
#include <QPointer>
#include <QWidget>

class QLabel;
class QToolButton;

namespace velto::core {

// The drawn title strip of the small borderless dialogs: the dialog's title on
// a coloured strip and a close image at its right end. Holding the left button
// on the strip and moving drags the dialog (DragForm); the close image closes
// the dialog without saving anything (a QDialog is rejected).
class DialogFrame final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DialogFrame)

public:
    // A strip for form, made its child; the form puts it at the top of its layout.
    // The parts are named Image1 (the strip), lblTitle and imgClose; a form
    // whose own names differ renames them.
    DialogFrame(const QString& title, QWidget* form);

    // Makes form a borderless dialog and gives it a strip at the top of the
    // given layout position 0. Answers the strip.
    static DialogFrame* install(const QString& title, QWidget* form);

    QString title() const;
    void setTitle(const QString& title);
    // The strip's colour (a style-sheet colour), for forms drawn in other colours.
    void setBackground(const QString& colour);

    QLabel* titleLabel() const { return m_title; }
    QToolButton* closeImage() const { return m_close; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void closeForm();

    QPointer<QWidget> m_form;
    QLabel* m_title = nullptr;
    QToolButton* m_close = nullptr;
    // A drag the strip carries out itself, where the window system does not move windows.
    bool m_pressed = false;
    bool m_triedSystemMove = false;
    QPoint m_pressGlobal;
    QPoint m_formStart;
};

} // namespace velto::core
