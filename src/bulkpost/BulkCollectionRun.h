#pragma once

#include "bulkpost/TargetFilter.h"

#include <QDate>
#include <QString>

#include <cstdint>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::bulkpost {

// What each member pays: the scheduled amount (매출예정액) or the whole receivable (미수금전액).
enum class CollectionMode { Scheduled = 0, WholeReceivable = 1 };

struct BulkCollectionChoice
{
    QDate date; // the collection date
    CollectionMode mode = CollectionMode::WholeReceivable;
    QString itemName; // as typed
};

enum class BulkCollectionOutcome {
    Posted,
    Refused, // no run key: another PC holds it or the key space is used up
};

struct BulkCollectionResult
{
    BulkCollectionOutcome outcome = BulkCollectionOutcome::Refused;
    int64_t runKey = 0;
    int64_t normal = 0;
    int64_t failed = 0;
};

// What keeps a run from starting, for the box; empty when it may start.
QString bulkCollectionRefusal(const BulkCollectionChoice& choice);

// Posts a collection for every target member the mode collects: the ledger
// rows, the result rows, the members' totals and the links between rows and
// postings go in together with the log line, under a reserved run key.
BulkCollectionResult BulkCollectionRun(core::Database& db, const TargetFilter& filter,
                                       const BulkCollectionChoice& choice);

QString bulkCollectionQuestion(const QDate& date);
QString bulkCollectionDoneQuestion(const QDate& date, const BulkCollectionResult& result);

inline constexpr char16_t kNoCollectionTargets[] = u"일괄수금대상을 조회하신후 일괄수금을 하십시오.";
inline constexpr char16_t kNoItemName[] = u"품목명을 입력 하십시오.";
inline constexpr char16_t kItemNameTooLong[] = u"품목명은 60자 이내로 입력 하십시오.";
inline constexpr int kItemNameLength = 60; // pay_pross.item_name

} // namespace velto::bulkpost
