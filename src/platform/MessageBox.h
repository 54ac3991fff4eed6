#pragma once

#include <QString>

namespace velto::platform {

enum class Buttons { Ok, YesNo };
enum class Answer { Ok, Yes, No };
enum class Icon { Plain, Error };

// Where message boxes go. The program installs a Qt implementation; tests
// install a recorder that keeps every box and answers from a script.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual Answer show(const QString& title, const QString& text, Buttons buttons, Icon icon) = 0;
};

class MessageBox final
{
public:
    // The title every ordinary box carries.
    static QString defaultTitle();
    // The program's own title, carried by the connection and file-format boxes.
    static QString programTitle();

    static Answer show(const QString& text, Buttons buttons = Buttons::Ok, const QString& title = defaultTitle(),
                       Icon icon = Icon::Plain);
    static bool ask(const QString& text, const QString& title = defaultTitle())
    {
        return show(text, Buttons::YesNo, title) == Answer::Yes;
    }

    // Installs a sink and answers the previous one; nullptr restores the fallback,
    // which writes the box to standard error and answers Ok / No.
    static MessageSink* install(MessageSink* sink);
};

} // namespace velto::platform
