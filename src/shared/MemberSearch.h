#pragma once

#include "core/GridColumn.h"
#include "core/Recordset.h"
#include "shared/MemberConditions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace velto::core {
class AppContext;
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::shared {

// Positions of the member-state lists: "전체", "정상", "보류", "해지".
enum MemberStateChoice : int { AllStates = 0, Normal = 1, OnHold = 2, Cancelled = 3 };

// The receivable list's positions after "전체": "있음", "정기분있음",
// "미납분있음", "없음", "정기분없음", "미납분없음".
QStringList receivableChoices();
// The sales-kind list's entries after "전체", in account_divide order.
QStringList salesKindChoices();

// "없음": the entry that stands for an empty value in the value lists.
QString noneEntry();

// The choices of the member search screen's lists; an unset optional is "전체".
struct SearchFilters
{
    int memberState = Normal;
    std::optional<int> branch; // 0: 본사
    std::optional<int> agency; // 0: 없음
    std::optional<QString> manager;
    std::optional<qint64> settle;
    int salesKind = 0; // 0 전체, else account_divide
    bool installmentFull = false;
    int receivable = 0; // 0 전체, else the position in receivableChoices() + 1
    std::optional<QString> withdrawalDay;
    std::array<std::optional<QString>, 3> info; // 관리 A to C, entry texts
    std::optional<qint64> receipt;
    std::optional<qint64> cms;
    int searchColumn = -1; // catalogue column of the field list; -1: none
    QString searchText;    // already cleaned
    // The OCR giro number searched like the payer number (exact, digits only);
    // off, it is searched as text like any other field.
    bool ocrNumberExact = true;
};

// The choices of the second search screen.
struct VariantFilters
{
    int memberState = Normal;
    std::optional<int> branch;
    std::optional<int> agency;
    std::optional<qint64> settle;
    std::optional<qint64> cms;
    int fieldColumn = -1;            // catalogue column of the field chooser; -1: none
    bool fieldIsList = false;        // the chosen field offers a value list
    std::optional<QString> listText; // the value list's entry; unset: "전체"
    int listPosition = 0;            // its position after "전체", from 1
    qint64 listCode = 0;             // its code, for a code list
    QString searchText;              // already cleaned
};

// Conditions as far as they could be built; refusal names why the search may
// not run (the conditions built before the refusing step are kept).
struct BuiltConditions
{
    MemberConditions where;
    QString refusal;
    bool refused() const { return !refusal.isEmpty(); }
};

// The search box's text without CR, LF, double quotes and apostrophes.
QString cleanSearchText(QString text);

// A payer number as the member searches take it: the text without blanks
// around it, digits only; nothing for any other text, which the search
// refuses with refusedPayerNumber().
std::optional<QString> searchedPayerNumber(const QString& text);
QString refusedPayerNumber(); // "잘못된 납부자 번호 입니다."

BuiltConditions searchConditions(const core::SessionState& session, const SearchFilters& filters);
// previous: the last search's conditions, joined in full when resultsWithin is set.
BuiltConditions variantConditions(const core::SessionState& session, const VariantFilters& filters,
                                  const MemberConditions& previous, bool resultsWithin);

// Catalogue columns that offer a value list on the second screen: 관리 A to C,
// 매출예정일, 이체예정일, 매출구분, 미수금, 영수처리방식.
bool isValueListColumn(int column);

// The columns of the member search: the "/"-separated V1 entries, each naming
// catalogue column entry − 1. Entries outside 1 to 74, empty or not numbers are
// skipped (faulty, when given, tells whether one was); without any valid entry
// the default list.
QList<int> parseViewColumns(const QString& v1, bool* faulty = nullptr);
// The columns of the context's V1; a faulty text is logged once per text and context.
QList<int> readViewColumns(core::AppContext& context);

// Amount columns: formatted with thousands separators, summed in the totals.
bool isAmountColumn(int column);
// Number-like text columns the grid shows behind one apostrophe.
bool isApostropheColumn(int column);
// 등록일자, which the header sort turns into plain digits and back.
constexpr int kSignDateColumn = 26;

// The result query's select list: one item per column (aliased c0, c1, …),
// then member_inx.
QString resultSelectList(const core::SessionState& session, const QList<int>& columns);
// The totals query's select list: one item per column.
QString totalsSelectList(const core::SessionState& session, const QList<int>& columns);

// What a search read: the count, and when it is above 0 the rows and the totals row.
struct MemberSearchResult
{
    qint64 count = 0;
    core::Recordset rows;
    QStringList totals; // one text per column; empty for NULL
};

// Count, then (only when members match) the rows and the totals: three statements at most.
MemberSearchResult runMemberSearch(core::Database& db, const QList<int>& columns, const MemberConditions& where,
                                   MemberOrder order);

// The member list of the removal screens: the count, then (only when members
// match) the display expressions of the columns in rs, newest member first.
qint64 runMemberList(core::Database& db, const QList<int>& columns, const MemberConditions& where, core::Recordset& rs);
// Its grid columns: titles, widths and alignments from the catalogue.
QList<core::GridColumn> memberListColumns(const core::SessionState& session, const QList<int>& columns);

// The SMS recipients of a search: its members whose mobile number holds a
// digit once dashes are removed, nine columns under the send screen's titles.
MemberConditions recipientConditions(const SendWhere& send);
qint64 countRecipients(core::Database& db, const SendWhere& send);
void openRecipients(core::Database& db, const SendWhere& send, core::Recordset& rs);
// The nine columns of the send screen's recipient table, as select items of member_user.
QString recipientSelectList();
// A mobile number that holds a digit once its dashes are removed.
QString mobileDigitCondition();
// The recipient query's text and values, for a screen that runs it itself.
QString recipientSql(const core::SessionState& session, const SendWhere& send);

} // namespace velto::shared
