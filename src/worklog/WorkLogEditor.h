#pragma once

#include "core/ColumnLimit.h"
#include "core/Database.h"
#include "core/Result.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace velto::core {
struct SessionState;
} // namespace velto::core

namespace velto::worklog {

// The two fronts of the work-log editor: the customer card's panel and the
// member work-log window.
enum class Front { Card, Window };

// Where the fronts differ; everything else is shared.
struct FrontPolicy
{
    bool ownRowsOnly = false; // FastSearchUse "Y" on the card: lists from the member's own rows
    bool orderKinds = false;  // the kind list ordered by kind
    int endDayOffset = 0;     // the period's end at start-up: today + this
    bool wholeMonths = false; // the period covers whole months
    bool keyOrder = false;    // equal dates ordered by key, newest first
    bool askBeforeSave = false;
};
FrontPolicy frontPolicy(Front front, const core::SessionState& session);

// The longest texts the columns take: the kind, and titles and extra fields.
inline constexpr int kKindLength = 128;
inline constexpr int kExtraLength = 32;
inline constexpr int kExtraFields = 16; // extcbo1..4, ext1..12
inline constexpr int kChoiceFields = 4;
inline constexpr core::ColumnLimit kKindColumn = core::ColumnLimit::characters(kKindLength);
inline constexpr core::ColumnLimit kExtraColumn = core::ColumnLimit::characters(kExtraLength);
// The entry's detail text goes into a TEXT column.
inline constexpr core::ColumnLimit kDetailColumn = core::kTextColumn;
inline constexpr char16_t kDetailField[] = u"상세내역";

inline constexpr char16_t kKindMissing[] = u"작업구분을 입력하십시오.";
inline constexpr char16_t kAllStates[] = u"전   체";
// Another PC holds the extra-field table for longer than the save waits.
inline constexpr char16_t kExtraBusy[] = u"다른 PC에서 추가정보를 저장하고 있습니다. 잠시 후 다시 하십시오.";

// The state texts by code '1' to '3'; anything else is empty.
QString stateText(const QString& code);
// "1", "2" or "3" for a state text, empty for anything else.
QString stateCode(const QString& text);

// The list filters as the front shows them.
struct ListFilter
{
    int state = 0;         // the state filter's index: 0 all, 1..3 the state code
    QString kind;          // the kind filter: empty for "전체"
    bool byDetail = false; // the list mode at "상세내역"
    QString detail;
    QDate from, to;
};

// The first and last day (both included, "yyyy-MM-dd") the list covers.
std::pair<QString, QString> listPeriod(const FrontPolicy& policy, const QDate& from, const QDate& to);

// One row of the entry list: 작업일시, 상태, 작업구분, 상세내역, 키.
using EntryRow = QStringList;

struct EntryInput
{
    QDate date;
    QTime time;
    QString state; // "1".."3"
    QString kind;
    QString detail;
};

// What the combo loader fills.
struct EditorLists
{
    QStringList kinds;
    std::array<QString, kExtraFields> titles;
    std::array<QStringList, kChoiceFields> choices;
};

// The sixteen values of the member's extra-field row.
using ExtraValues = std::array<QString, kExtraFields>;

class WorkLogEditor final
{
public:
    WorkLogEditor(core::Database& db, Front front);

    const FrontPolicy& policy() const { return m_policy; }

    // The entry kinds, the extra fields' titles and their choice lists.
    EditorLists loadLists(const QString& member);
    // "◆ 고객명 : …" for the member, or the bare caption when the row is gone.
    QString memberLine(const QString& member);
    // The member's entries that meet the filters, in the front's order.
    QList<EntryRow> listEntries(const QString& member, const ListFilter& filter);
    // The member's extra row, nothing when the member has none.
    std::optional<ExtraValues> extraRow(const QString& member);

    // The kind is checked before anything is written.
    static core::Result<void> checkKind(const QString& kind);
    // The detail is checked against its column before anything is written:
    // a longer one would end the program.
    static core::Result<void> checkDetail(const QString& detail);
    void insertEntry(const QString& member, const EntryInput& entry);
    void updateEntry(const QString& key, const EntryInput& entry);
    void deleteEntry(const QString& key);
    // Rewrites the titles and inserts or updates the member's row, decided at
    // save time under the table's lock, so one member never gets two rows.
    core::Result<void> saveExtraFields(const QString& member, const std::array<QString, kExtraFields>& titles,
                                       const ExtraValues& values);

private:
    core::Database& m_db;
    QString m_client;
    FrontPolicy m_policy;
};

// "yyyy-MM-dd hh:mm" of an entry.
QString entryDateText(const QDate& date, const QTime& time);

// The sixteen extra columns in order: extcbo1..4, ext1..12.
QStringList extraColumns();

} // namespace velto::worklog
