#pragma once

#include "core/GridColumn.h"
#include "core/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::members {

// The kinds of duplicate, in the order of the screen's list.
enum class DuplicateKind { HolderNumber, AccountNumber, ExternalKey };

QStringList duplicateKindNames();        // "예금주 번호", "거래은행 계좌번호", "외부참조키 중복"
QStringList duplicateMemberStateNames(); // "전체", "정상", "해지", "보류"

struct DuplicateQuery
{
    qint64 settleCode = 0;
    int memberState = 0; // position in duplicateMemberStateNames()
    DuplicateKind kind = DuplicateKind::HolderNumber;
};

// The eleven visible columns in the kind's order, then the hidden row key.
QList<core::GridColumn> duplicateColumns(DuplicateKind kind);

struct DuplicateResult
{
    qint64 groupedMembers = 0; // the sum of the group counts
    core::Recordset rows;      // the eleven columns and the key, grouped by the shared value
};

// The members of one settle method who share the kind's value with another:
// the grouping query, then (only when there is a group) the members of every
// group, ordered by the shared value. Within the login's branch and agency.
DuplicateResult SearchDuplicates(core::Database& db, const DuplicateQuery& query);

} // namespace velto::members
