#include "platform/MessageBox.h"
#include "platform/ui/QtMessageBox.h"
#include "platform/ui/QtTranslations.h"
#include "print/ui/PrintProgram.h"

#include <QApplication>

using namespace Qt::StringLiterals;

// The print program: started by every printing screen with the template
// number, after it wrote prnlist.prn beside this program.
int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"VeltoCMS"_s);
    velto::platform::installQtTranslations();
    QStringList arguments = QApplication::arguments();
    arguments.removeFirst();
    // A PDF for a script has no one to answer a box: its messages go to standard error.
    velto::platform::QtMessageSink windowed;
    velto::platform::ConsoleMessageSink console;
    velto::platform::MessageSink& messages =
        velto::print::asksForPdf(arguments) ? static_cast<velto::platform::MessageSink&>(console) : windowed;
    return velto::print::runPrintProgram(arguments, QApplication::applicationDirPath(), messages);
}
