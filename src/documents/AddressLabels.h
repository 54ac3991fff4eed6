#pragma once

#include "core/GridColumn.h"
#include "core/Recordset.h"
#include "shared/MemberSearch.h"

#include <QList>
#include <QString>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::documents {

// The address-label list: members with a zip code and an address,
// under the member filters, with the first seven grid columns the label
// layout "frm56" of the label print.

// The catalogue positions (number − 1) of grid columns 1 to 16.
QList<int> labelListColumns();
// The catalogue positions of the text search's fields, in list order:
// 납부자번호, 외부참조키, 상호, 고객명, 주소, 상세주소, 우편번호, 미수금.
QList<int> labelSearchFields();

// The member search's conditions and a usable postal address; refused for a
// payer number that is no number.
shared::BuiltConditions labelConditions(const core::SessionState& session, const shared::SearchFilters& filters);

// What a search found: the count, and when it is above 0 the rows: an empty
// first column, the sixteen shown columns and member_inx.
struct LabelTargets
{
    qint64 count = 0;
    core::Recordset rows;
};
LabelTargets SearchLabelTargets(core::Database& db, const shared::MemberConditions& where);
// The grid's columns: "순번", the sixteen catalogue columns, the hidden member key.
QList<core::GridColumn> labelGridColumns(const core::SessionState& session);

// The row number column's text: the number and one blank.
QString rowNumberText(int row);

} // namespace velto::documents
