#include "platform/ui/ProgramStyle.h"

#include <QComboBox>

#include <algorithm>

namespace velto::platform {

int ProgramStyle::styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                            QStyleHintReturn* returnData) const
{
    if (hint == SH_LineEdit_PasswordCharacter)
        return u'*';
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QSize ProgramStyle::sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                                     const QWidget* widget) const
{
    QSize out = QProxyStyle::sizeFromContents(type, option, size, widget);
    // A combo box's list draws its rows as menu items (the combo asks) or as item-view
    // rows (its list view asks, inside the popup the combo owns).
    bool dropDownRow = type == CT_MenuItem && qobject_cast<const QComboBox*>(widget);
    if (type == CT_ItemViewItem && widget) {
        for (const QWidget* w = widget->parentWidget(); w && !dropDownRow; w = w->parentWidget())
            dropDownRow = qobject_cast<const QComboBox*>(w) != nullptr;
    }
    if (dropDownRow)
        out.setHeight(std::max(out.height(), kDropDownRowHeight));
    return out;
}

} // namespace velto::platform
