#include "platform/InstallSettings.h"
#include "platform/InstanceLock.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "platform/ui/QtMessageBox.h"
#include "session/Database.h"
#include "session/LoginIni.h"
#include "session/SessionState.h"

#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QMdiArea>

using namespace Qt::StringLiterals;
using namespace velto;

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(u"VeltoCMS"_s);

    platform::QtMessageSink messages;
    platform::MessageBox::install(&messages);

    platform::InstanceLock lock;
    if (!lock.acquire()) {
        platform::MessageBox::show(u"프로그램이 이미 실행 중입니다. 중복 실행할 수 없습니다."_s);
        return 0;
    }

    session::SessionState session;
    session.ProgramVersion = u"26020315"_s;
    session.AppFolder = QDir(QCoreApplication::applicationDirPath()).absolutePath() + u'/';
    QDir::setCurrent(session.AppFolder);
    session::LoginIni::setFolder(session.AppFolder);

    session::Database db(session);
    session.Connection = &db;
    platform::ProgramEnd::addCleanup([&db] { db.Close(); });
    if (!db.ConnectDatabase()) {
        platform::MessageBox::show(u"CMS 서버에 연결하지 못했습니다. 잠시후 다시 시도 하십시오."_s);
        platform::ProgramEnd::now(0);
    }

    QMainWindow frame;
    frame.setObjectName(u"frmMain"_s);
    frame.setWindowTitle(u" VeltoCMS VER."_s + session.ProgramVersion);
    frame.setCentralWidget(new QMdiArea(&frame));
    frame.resize(1024, 768);
    frame.show();
    const int rc = QApplication::exec();
    db.Close();
    return rc;
}
