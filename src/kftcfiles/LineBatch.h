#pragma once

#include "core/Database.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::kftcfiles {

// The lines of a request file and their members, gathered while the file is
// written and sent at its end in as few multi-row statements as the query core
// takes: the lines in their order, then the members' new state.
class LineBatch
{
public:
    // lineTable (in the client's database) takes each line's values in the
    // order of columns; memberSets is the SET of member_user for every line's
    // member (the CMS state the request gives it).
    LineBatch(core::Database& db, const QString& lineTable, const QStringList& columns, QString memberSets);

    void add(core::SqlValues line, qlonglong member);
    // Sends the lines and members added since the last flush.
    void flush();

private:
    core::Database& m_db;
    QString m_head;
    QString m_markers;
    QString m_memberTable;
    QString m_memberSets;
    QList<core::SqlValues> m_lines;
    QList<core::SqlValues> m_members;
};

} // namespace velto::kftcfiles
