#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace velto::shared {

// The member's row as the work-log print reads it when it prints.
struct WorkLogMember
{
    QString username, tel, fax, privateTel, email, company;
    int64_t member = 0;
    QString extKey;
    QString manager;
    std::array<QString, 6> info; // client_info1 to client_info6
    QString comment;
};

// Everything the work-log print writes, as the work-log panel or window holds
// it: saved copies of the titles and extra fields, and the list as shown.
struct WorkLogPrint
{
    std::array<QString, 6> clientCaptions; // MemberColumnTitles entries 5 to 10
    std::array<QString, 16> extraTitles;   // saved ExtTitle(0..15)
    WorkLogMember member;
    QString branchText;                 // the branch chooser's text
    QString agencyText;                 // the agency chooser's text
    std::array<QString, 4> extraCombos; // saved ExtCbo1(0..3)
    std::array<QString, 12> extraTexts; // saved ExtText(0..11)
    QList<QStringList> entries;         // the list's rows: 작업일시, 상태, 작업구분, 상세내역, 키
};

} // namespace velto::shared
