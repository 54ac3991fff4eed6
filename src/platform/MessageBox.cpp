#include "platform/MessageBox.h"

#include <cstdio>

using namespace Qt::StringLiterals;

namespace velto::platform {

namespace {
MessageSink* g_sink = nullptr;
}

QString MessageBox::defaultTitle()
{
    return u"확인"_s;
}

QString MessageBox::programTitle()
{
    return u"VeltoCMS"_s;
}

Answer MessageBox::show(const QString& text, Buttons buttons, const QString& title, Icon icon)
{
    if (g_sink)
        return g_sink->show(title, text, buttons, icon);
    std::fprintf(stderr, "[%s] %s\n", qUtf8Printable(title), qUtf8Printable(text));
    return buttons == Buttons::Ok ? Answer::Ok : Answer::No;
}

MessageSink* MessageBox::install(MessageSink* sink)
{
    MessageSink* previous = g_sink;
    g_sink = sink;
    return previous;
}

} // namespace velto::platform
