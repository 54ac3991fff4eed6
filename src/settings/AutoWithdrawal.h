#pragma once

#include <QString>

#include <array>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::settings {

struct CompanySettings;

// The withdrawal services of the automatic withdrawal section, by their item in its service list.
enum class AutoService : int { Hyosung = 0, Card = 1, Kftc = 2 };

// Five day boxes: the item of each box, 0 "선택" (no day), else the day minus 1
// (days 2 to 25).
using DayBoxes = std::array<int, 5>;

inline const QString kNoDays = QStringLiteral(u"[0],[0],[0],[0],[0]");

// A stored list shown in the boxes. An entry that is not a day from 2 to 25
// ("[0]", "[1]", "[31]", a word) shows "선택", as do missing entries.
DayBoxes parseDayList(const QString& stored);
// Clears a box that repeats the day of an earlier box.
void removeRepeatedDays(DayBoxes& boxes);
// The stored form of the boxes: "[day]" or "[0]" for each, joined by ",".
QString buildDayList(const DayBoxes& boxes);

// The days and target of one service as stored.
struct ServiceDays
{
    QString days;
    bool regularAndUnpaid = false; // "Y": 정기분+미납분; "N": 정기분
};
ServiceDays storedServiceDays(const CompanySettings& row, AutoService service);

// What the section shows and allows once the company row is read.
struct AutoSectionState
{
    AutoService service = AutoService::Kftc;
    bool hasService = false;      // a transfer mode without a bank service and no card channel selects none
    bool serviceChoice = false;   // the service list enabled
    bool automaticMaking = false; // "이체파일 자동생성" (else "이체파일 수동생성"); the apply button
    bool greyed = false;          // captions grey, day boxes and targets disabled
};
AutoSectionState autoSectionState(const QString& transferMode, const CompanySettings& row);

// The bank service of the client's own institution; nothing for another TransferMode.
bool ownBankService(const QString& transferMode, AutoService& service);
// A choice of the other institution's bank service is refused.
bool serviceRefused(const QString& transferMode, AutoService service);
inline const QString kOtherInstitutionMessage = QStringLiteral(u"타 기관 서비스는 선택할 수 없습니다.");

// Reads the service's days and target afresh from the company row.
ServiceDays readServiceDays(core::Database& db, AutoService service);
// Writes only that service's columns of the client's row, in one statement.
void applyServiceDays(core::Database& db, AutoService service, const QString& days, bool regularAndUnpaid);
// The box shown after applying.
QString appliedMessage(AutoService service);

} // namespace velto::settings
