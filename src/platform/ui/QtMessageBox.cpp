#include "platform/ui/QtMessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace velto::platform {

Answer QtMessageSink::show(const QString& title, const QString& text, Buttons buttons, Icon icon)
{
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title);
    box.setText(text);
    if (icon == Icon::Error)
        box.setIcon(QMessageBox::Critical);
    else
        box.setIcon(buttons == Buttons::YesNo ? QMessageBox::Question : QMessageBox::Information);
    if (buttons == Buttons::YesNo) {
        QPushButton* yes = box.addButton(u"예"_s, QMessageBox::YesRole);
        QPushButton* no = box.addButton(u"아니오"_s, QMessageBox::NoRole);
        box.setDefaultButton(yes);
        box.exec();
        return box.clickedButton() == no ? Answer::No : Answer::Yes;
    }
    box.addButton(u"확인"_s, QMessageBox::AcceptRole);
    box.exec();
    return Answer::Ok;
}

} // namespace velto::platform
