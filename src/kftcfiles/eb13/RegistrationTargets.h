#pragma once

#include "core/GridColumn.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// One member due for an account registration ("신규") or a cancellation
// ("해지") at KFTC: a row of the registration request list.
struct RegistrationTarget
{
    QString username;
    QString company;
    QString inday; // the withdrawal day
    QString bankName;
    QString accountNo;
    QString accountName;
    QString accountJumin;
    QString kindText; // "신규" when remove is '1', else "해지"
    QString payerNo;  // member_inx, ten digits with leading zeros
    QString certKindText;
    QString certPhone; // the mobile number of a member authenticated by phone
    QString cmsError;
    QString signDate;
    QString bankCode; // the three-digit bank followed by "0000"
    QString cmsStatus;
    QString certKind;
    QString agreeStatus; // cms_agree_status, read by the EI13-first rule

    bool isNew() const;
};

// The listed targets and the grid's columns and cells in list order.
struct RegistrationTargetList
{
    QList<RegistrationTarget> targets;
    QList<core::GridColumn> columns;
    QList<QStringList> cells;

    int targetCount() const { return static_cast<int>(targets.size()); }
};

// Carriage returns, line feeds and tabs go from the name, account and
// authentication texts of every member that holds one (one update).
void cleanMemberTexts(core::Database& db);

// The marking rules of the road: new CMS members whose data cannot go into a
// request get cms_status 2 and the reason in cms_error, rule by rule.
void markUnfitMembers(core::Database& db);

// The columns of the target list for the signed-in road.
QList<core::GridColumn> registrationTargetColumns(bool relay);

// Cleans, marks and lists the members due for a request, ordered by "처리"
// and then by payer number.
RegistrationTargetList loadRegistrationTargets(core::Database& db);

} // namespace velto::kftcfiles
