/*
 * Keeps a button's lit state in its dynamic property "lit", which the style sheet's selectors read
 * to choose the colours.
 */
#include "mainwin/ui/PanelLook.h"

#include <QStyle>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

void PanelLook::setLit(QWidget* button, bool lit)
{
    if (!button || button->property("lit").toBool() == lit)
        return;
    button->setProperty("lit", lit);
    // Qt does not match style sheet selectors again when a property changes; taking the style off
    // and putting it on forces it.
    button->style()->unpolish(button);
    button->style()->polish(button);
    button->update();
}

bool PanelLook::isLit(const QWidget* button)
{
    return button && button->property("lit").toBool();
}

QString PanelLook::styleSheet()
{
    return u"QPushButton, QToolButton { text-align: left; border: 1px solid #b8c4d6; background: #eef2f8; }"
           u"QPushButton:hover, QToolButton:hover, QPushButton[lit=\"true\"], QToolButton[lit=\"true\"] "
           u"{ background: #3f6db3; color: white; }"
           u"QPushButton:disabled { color: #9aa4b2; }"_s;
}

} // namespace velto::mainwin
