/*
 * Runs SQL scripts through the mariadb command-line client: the password goes into an option file
 * first, that file's path leads the argument list, and the list starts the process, while a
 * session counter tells how many statements a connection has sent.
 */
#include "support/MariadbClient.h"

#include "platform/InstallSettings.h"
#include "core/Database.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace velto::bench {

QString writeClientOptionFile(const QString& folder, const platform::InstallSettings& install)
{
    const QString path = QDir(folder).filePath(u"client.cnf"_s);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // Access is narrowed while the file is still empty, before the password goes in.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    f.write("[client]\npassword=\"" + install.dbPassword.toUtf8() + "\"\n");
    return path;
}

QStringList clientArguments(const platform::InstallSettings& install, const QString& optionFile, const QString& script)
{
    // The client accepts --defaults-extra-file only as its first option, so it must stay in front.
    QStringList args{u"--defaults-extra-file="_s + optionFile, u"--local-infile=1"_s, u"--host="_s + install.dbServer,
                     u"--user="_s + install.dbUser};
    if (install.dbPort != 0)
        args.append(u"--port="_s + QString::number(install.dbPort));
    args.append({u"-e"_s, script});
    return args;
}

QString runClient(const QStringList& arguments)
{
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    run.start(u"mariadb"_s, arguments);
    // The wait has no time limit. A client that cannot start leaves no error output, so the fixed
    // text keeps the failure from reading as success.
    if (!run.waitForFinished(-1) || run.exitStatus() != QProcess::NormalExit || run.exitCode() != 0) {
        const QString error = QString::fromLocal8Bit(run.readAllStandardError());
        return error.isEmpty() ? u"the mariadb client failed"_s : error;
    }
    return {};
}

qlonglong statementsSent(core::Database& db)
{
    return db
        .QueryValue(u"SELECT VARIABLE_VALUE FROM information_schema.SESSION_STATUS WHERE VARIABLE_NAME = 'Questions'"_s)
        .toLongLong();
}

} // namespace velto::bench
