#include "BenchContext.h"

#include "core/Recordset.h"
#include "core/SessionState.h"

#include <QApplication>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;

namespace velto::bench {

BenchContext::BenchContext()
{
    optionFile = scratch.filePath(u"client.cnf"_s);
    QFile f(optionFile);
    if (f.open(QIODevice::WriteOnly)) {
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        f.write("[client]\npassword=\"" + install.dbPassword.toUtf8() + "\"\n");
    }
}

void BenchContext::runScript(const QString& sqlText)
{
    QString statement;
    for (const QString& line : sqlText.split(u'\n')) {
        if (line.trimmed().startsWith(u"--"_s))
            continue;
        statement += line + u'\n';
        if (line.trimmed().endsWith(u';')) {
            statement = statement.trimmed();
            statement.chop(1);
            if (!statement.isEmpty())
                db->ExecuteSql(statement);
            statement.clear();
        }
    }
}

void BenchContext::makeClientDatabase(const QString& clientDb)
{
    db->ExecuteSql(u"DROP DATABASE IF EXISTS "_s + clientDb);
    db->ExecuteSql(u"CREATE DATABASE "_s + clientDb + u" CHARACTER SET utf8mb3 COLLATE utf8mb3_unicode_ci"_s);
    QFile schema(QStringLiteral(VELTO_SOURCE_DIR) + u"/db/schema/kelt.sql"_s);
    if (schema.open(QIODevice::ReadOnly))
        runScript(QString::fromUtf8(schema.readAll()).replace(u"@CLIENT_DB@"_s, clientDb));
}

QStringList BenchContext::clientArguments(const QString& script, const QString& database) const
{
    QStringList args{u"--defaults-extra-file="_s + optionFile, u"--batch"_s, u"--host="_s + install.dbServer,
                     u"--user="_s + install.dbUser};
    if (install.dbPort != 0)
        args.append(u"--port="_s + QString::number(install.dbPort));
    if (!database.isEmpty())
        args.append(u"--database="_s + database);
    args.append({u"-e"_s, script});
    return args;
}

bool BenchContext::client(const QString& script, const QString& database) const
{
    QProcess run;
    run.setStandardOutputFile(QProcess::nullDevice());
    run.start(u"mariadb"_s, clientArguments(script, database));
    return run.waitForFinished(-1) && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
}

qlonglong BenchContext::questions()
{
    core::Recordset rs;
    db->OpenRecordset(u"SHOW SESSION STATUS LIKE 'Questions'"_s, {}, rs);
    return rs.number(1);
}

void BenchContext::useClient(const QString& clientNumber)
{
    core::SessionState& s = context.session();
    s.ClientNumber = clientNumber;
    s.CompanyIndex = clientNumber.toInt();
    s.RecentMonths = {u"26-03"_s, u"26-02"_s, u"26-01"_s};
    s.CodeCaseSql = {
        u"(CASE member_user.branch_inx WHEN 0 THEN '본사' WHEN 1 THEN '강남' END)"_s,
        u"(CASE member_user.agency_inx WHEN 0 THEN '' WHEN 1 THEN '역삼' END)"_s,
        u"(CASE member_user.settle_accounts WHEN 1 THEN 'CMS출금' WHEN 2 THEN '무통장입금' END)"_s,
        u"(CASE member_user.cms_status WHEN 3 THEN '신규신청완료' WHEN 7 THEN '출금완료' END)"_s,
        u"(CASE member_user.account_divide WHEN 1 THEN '월매출' WHEN 3 THEN '할부매출' END)"_s,
        u"(CASE member_user.p_tax WHEN 0 THEN '미발행' END)"_s,
        u"(CASE LEFT(member_user.bank_code, 3) WHEN '004' THEN '국민' WHEN '088' THEN '신한' END)"_s,
    };
}

void startOffscreenApplication()
{
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    static const bool offscreen = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    (void)offscreen;
}

} // namespace velto::bench
