#include "support/TestDatabase.h"

#include "platform/InstallSettings.h"
#include "platform/Paths.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace velto::test {

QStringList splitSqlScript(const QString& text)
{
    QStringList out;
    QString current;
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u"--"_s) || (trimmed.isEmpty() && current.trimmed().isEmpty()))
            continue;
        current += line + u'\n';
        if (trimmed.endsWith(u';')) {
            QString stmt = current.trimmed();
            stmt.chop(1);
            if (!stmt.trimmed().isEmpty())
                out.append(stmt);
            current.clear();
        }
    }
    if (!current.trimmed().isEmpty())
        out.append(current.trimmed());
    return out;
}

TestDatabase::TestDatabase()
{
    if (qEnvironmentVariable("VELTO_INSTALL_SETTINGS").isEmpty()) {
        ADD_FAILURE() << "VELTO_INSTALL_SETTINGS is not set: run the tests through tools/test.sh";
        return;
    }
    m_connected = db.ConnectDatabase();
    if (!m_connected)
        ADD_FAILURE() << "the test database server is not reachable";
}

qlonglong TestDatabase::statementsSent()
{
    core::Recordset rs;
    db.OpenRecordset(u"SHOW SESSION STATUS LIKE 'Questions'"_s, {}, rs);
    // The server counts this reading and every earlier one too.
    ++m_readings;
    return rs.number(1) - m_readings;
}

TestDatabase::~TestDatabase()
{
    if (!m_connected)
        return;
    for (const QString& name : m_created) {
        try {
            db.ExecuteSql(u"DROP DATABASE IF EXISTS "_s + name);
        } catch (...) {
        }
    }
    db.Close();
}

int TestDatabase::uniqueClientNumber()
{
    static int serial = 0;
    // Several test programs run at once: the process id keeps their numbers apart.
    return 100000 + (static_cast<int>(getpid()) % 50000) * 20 + (serial++ % 20);
}

QString TestDatabase::createClientDatabase()
{
    const QString n = QString::number(uniqueClientNumber());
    const QString name = u"kelt_"_s + n;
    db.ExecuteSql(u"DROP DATABASE IF EXISTS "_s + name);
    db.ExecuteSql(u"CREATE DATABASE "_s + name + u" CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci"_s);
    m_created.append(name);
    loadSchemaFile(u"kelt.sql"_s, name);
    session.ClientNumber = n;
    session.CompanyIndex = n.toInt();
    return n;
}

void TestDatabase::loadSchemaFile(const QString& name, const QString& clientDb)
{
    QFile f(platform::joinPath(QStringLiteral(VELTO_SOURCE_DIR), u"db"_s, u"schema"_s, name));
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "missing schema file " << name.toStdString();
        return;
    }
    QString text = QString::fromUtf8(f.readAll());
    if (!clientDb.isEmpty())
        text.replace(u"@CLIENT_DB@"_s, clientDb);
    runScript(text);
}

void TestDatabase::runScript(const QString& sqlText)
{
    for (const QString& stmt : splitSqlScript(sqlText))
        db.ExecuteSql(stmt);
}

} // namespace velto::test
