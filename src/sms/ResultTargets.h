#pragma once

#include "core/Database.h"
#include "core/LoginIni.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace velto::sms {

// The notices the file screens send, by the number they pass to setNoticeKind.
namespace NoticeKind {
inline constexpr int16_t BankRegistration = 1; // EB13, file_ea13
inline constexpr int16_t BankRequest = 2;      // EB21 before its result, file_ea21
inline constexpr int16_t BankResult = 3;       // EB21 with its EB22 result applied
inline constexpr int16_t CardRegistration = 4; // CMEM, cdmem_detail
inline constexpr int16_t CardRequest = 5;      // CPAY before its result, cdpay_detail
inline constexpr int16_t CardResult = 6;       // CPAY with its result
inline constexpr int16_t DonationReceipt = 7;  // a receipt run, giftsubbill
} // namespace NoticeKind

bool isNoticeKind(int16_t kind);

// The result types a kind offers in its result-type list; empty for the kinds without the list.
QStringList resultTypesOf(int16_t kind);

// The template of a kind and result type (before the old-form conversion):
// the [SMS] key, or the fixed text of the card cancellations. Empty when the
// kind has no template of its own (2, 5 keep the one read at load).
QString resultTemplate(const core::LoginIni& ini, int16_t kind, int resultType);
// The template of the donation receipt notice.
QString donationTemplate();

// The file date of a file name ("EB21" + yymmdd): from its fifth character on.
QString fileDateOf(const QString& noticeFile);

// What LoadResultTargets answers: the count, the list statement with its
// values, and the amount column's title with the guide line that names it.
struct ResultTargets
{
    int32_t count = 0;
    QString listSql;
    core::SqlValues values;
    QString amountTitle;
    QString guideLine;
    bool titledLabels = false; // the [@PM] labels take the amount title (kinds 2, 3, 5, 6)
};

// The statement that counts the recipients (distinct members) and the one
// that lists them, for a kind, a result type and a file. An empty file key
// finds nobody.
ResultTargets resultTargetQueries(const QString& clientDb, int16_t kind, int resultType, const QString& noticeFile);
QString resultCountSql(const QString& clientDb, int16_t kind, int resultType);

// Counts the recipients on the central connection (one statement). The list
// statement is left for the screen to run.
ResultTargets LoadResultTargets(core::Database& db, int16_t kind, int resultType, const QString& noticeFile);

} // namespace velto::sms
