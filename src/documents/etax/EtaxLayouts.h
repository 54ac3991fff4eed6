#pragma once

#include "core/GridColumn.h"

#include <QList>

namespace velto::documents {

// The e-tax invoice services of the conversion screen, in list order.
enum class EtaxService : int {
    Hometax = 0,  // "국세청_홈택스"
    Hiworks = 1,  // "가비아_하이웍스빌"
    TrusBill = 2, // "금결원_TrusBill": no layout yet
};

// The bases of the conversion screen, in list order.
enum class EtaxBasis : int {
    Sales = 0,       // "매출(원장) 기준": sales postings
    Collections = 1, // "수금(원장) 기준": collection postings
    Planned = 2,     // "매출예정액 기준": the members' scheduled amounts
};

// The upload sheet's columns of a service, titles and widths in twips, every
// cell left-aligned: 59 each for Hometax and Hiworks, none for TrusBill.
QList<core::GridColumn> etaxUploadColumns(EtaxService service);

// The summary grid's nine columns (the last one, the method code, hidden).
QList<core::GridColumn> etaxSummaryColumns();

} // namespace velto::documents
