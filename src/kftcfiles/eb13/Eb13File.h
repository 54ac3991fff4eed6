#pragma once

#include "core/Result.h"
#include "shared/TransferStart.h"
#include "shared/WorkFolders.h"
#include "kftcfiles/eb13/RegistrationTargets.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <functional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::kftcfiles {

// The screen gets its turn (hooks.yield) after every this many lines. The
// file_ea13 rows and their members' states go to the server at the end of the
// file, in multi-row statements as large as the query core takes.
inline constexpr int kEb13RowBatch = 100;

// What the registration request screen gives the writer.
struct Eb13Hooks
{
    shared::YieldTurn yield;                        // the screen's UiYield
    shared::TransferLinks links;                    // where "send now" hands the file over
    std::function<void(const QDate& date)> setDate; // puts the file date back
    std::function<void()> closeScreen;              // unloads the request screen
    std::function<void()> reloadTargets;            // lists the targets again
    std::function<void()> openEi13Screen;           // unloads both EB13 screens and shows the EI13 one
};

// How a run ended.
enum class Eb13Outcome {
    DateReset,   // the chosen date lies past today's file date, which was put back
    AlreadyMade, // the date has its file
    Ei13First,   // new registrations wait for the EI13 file of the date
    Failed,      // nothing was kept: no file, no rows, no member states
    Written,
};

// The name stored in a relay client's file_ea13 line: at most 20 UTF-8 bytes
// of whole characters, then 20 CP949 bytes, each pair of blanks as one
// ideographic space.
QString ProcessNameForDB(const QString& strName);

// The name of a file_ea13 line: the holder's name, else the customer's, else
// "빈값"; in the KFTC road's full-width form, cut to 10 characters.
QString storedAccountName(const RegistrationTarget& target, bool relay);

// The holder-id field: a number of at most 10 characters whole, a longer one
// (a resident number) its first 6.
QString holderIdField(const QString& accountJumin);

// One 120-byte data record R.
core::Result<QByteArray> eb13DataRecord(int seq, const QString& orgCode, const QDate& fileDate,
                                        const RegistrationTarget& target, const QString& payerNumber);

// Whether the listed targets need the EI13 file of the date first: any new
// registration does, and so does a cancellation outside the states '11' and
// '15', while the company submits agreement evidence.
bool needsEi13First(const QList<RegistrationTarget>& targets, bool agreementFiles);

// "EB13생성": the EB13 file of fileDate for the listed targets, its rows, the
// members' states, the log line and the question that follows. The file, the
// lines, the member states and the ea13 row are kept together or not at all.
Eb13Outcome WriteEb13File(core::Database& db, const QDate& fileDate, const QList<RegistrationTarget>& targets,
                          const Eb13Hooks& hooks);

} // namespace velto::kftcfiles
