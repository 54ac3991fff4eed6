/*
 * Loads the demo SQL scripts into a test's own client by rewriting their fixed client number,
 * login and database name. Statements that match none of the three patterns are dropped. The rest
 * run as one script, in file order.
 */
#include "support/DemoData.h"

#include "support/Files.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace velto::test {

void loadDemoCompany(TestDatabase& t, const QString& n, const QString& login)
{
    const QString client = t.session.clientDatabase();
    const QDir top(QDir(fixture(u"."_s)).absoluteFilePath(u"../.."_s));
    QString sql;
    for (const QString& file : {u"db/demo/demo.sql"_s, u"db/demo/settings.sql"_s})
        sql += QString::fromUtf8(readFile(top.absoluteFilePath(file))) + u'\n';
    QStringList kept;
    for (QString statement : splitSqlScript(sql)) {
        if (statement.contains(u"INTO dornsystem.admin_company"_s)) {
            // With n = 7 and login = kim, "VALUES (1, 'demo'," becomes "VALUES (7, 'kim',". The
            // text must match the script exactly, or the row keeps the demo's number and login.
            statement.replace(u"VALUES (1, 'demo',"_s, u"VALUES ("_s + n + u", '"_s + login + u"',"_s);
            kept.append(statement);
        } else if (statement.contains(u"UPDATE dornsystem.admin_company"_s)) {
            kept.append(statement.replace(u"WHERE inx = 1"_s, u"WHERE inx = "_s + n));
        } else if (statement.contains(u"kelt_1."_s)) {
            kept.append(statement.replace(u"kelt_1."_s, client + u'.'));
        }
    }
    t.runScript(kept.join(u";\n"_s) + u";\n"_s);
}

} // namespace velto::test
