#pragma once

#include <QtGlobal>

namespace velto::bulkmembers {

struct MemberSelection;

// What the changer and the grid editor use of the bulk-change filter screen:
// the members of its last search and its search.
class BulkChangeFilterRole
{
public:
    virtual ~BulkChangeFilterRole() = default;

    // SendWhere: the selection of the last search that found members; empty otherwise.
    virtual const MemberSelection& sendWhere() const = 0;
    // FoundCount: the members the last search found.
    virtual qint64 foundCount() const = 0;
    // freeView: clear the list; else search with the filters as they stand.
    virtual void ReloadData(bool freeView) = 0;
    // The filter screen comes to the front.
    virtual void bringToFront() = 0;
};

// The grid editor, as the filter screen opens it.
class GridEditRole
{
public:
    virtual ~GridEditRole() = default;

    // Lists the members of the filter screen's selection.
    virtual void freLoad(BulkChangeFilterRole* filter) = 0;
};

} // namespace velto::bulkmembers
