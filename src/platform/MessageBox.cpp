#include "platform/MessageBox.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace velto::platform {

QString MessageBox::defaultTitle()
{
    return u"확인"_s;
}

QString MessageBox::programTitle()
{
    return u"VeltoCMS"_s;
}

Answer ConsoleMessageSink::show(const QString& title, const QString& text, Buttons buttons, Icon icon)
{
    Q_UNUSED(icon);
    std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(text));
    return buttons == Buttons::Ok ? Answer::Ok : questions;
}

Answer MessageBox::show(const QString& text, Buttons buttons, const QString& title, Icon icon) const
{
    return m_sink->show(title, text, buttons, icon);
}

} // namespace velto::platform
