#pragma once

#include "core/Database.h"
#include "kftcfiles/eb13/Eb13Detail.h"
#include "kftcfiles/withdrawal/Eb21List.h"

#include <QString>

namespace velto::kftcfiles {

// The result filter of the detail: "전체", "정상", "불능", "부분".
enum class Eb21ResultFilter { All = 0, Normal = 1, Failed = 2, Partial = 3 };

// What the detail of one file (or, in the one-screen view, of the period) asks for.
struct Eb21DetailQuery
{
    QString fileName;     // "EB21" + YYMMDD, column 0 of the list row
    bool applied = false; // the list row's file has its result (decides the result columns)
    Eb21Period period;
    shared::LineFind find;
    Eb21ResultFilter filter = Eb21ResultFilter::All;
};

// The statement of the detail with its fixed columns (rows still empty).
Eb13DetailStatement eb21DetailStatement(core::Database& db, const Eb21DetailQuery& query);

// The lines of a file (ListEb21Detail) with their results, the column set
// saved for the EB21 file screen (stored under the keys "frmDoc32" / "CMS")
// behind the fixed columns.
Eb13Detail ListEb21Detail(core::Database& db, const Eb21DetailQuery& query);

} // namespace velto::kftcfiles
