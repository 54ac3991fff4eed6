#include "card/CpayCancel.h"

#include "core/Database.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::card {

qint64 MarkCancelRows(core::Database& db, CancelMode mode, const QList<qint64>& saleIds,
                      const std::function<void(int done)>& progress, const shared::YieldTurn& yield)
{
    const bool choose = mode == CancelMode::Candidates;
    const QString head = u"UPDATE "_s + db.session().clientDatabase() + u".cdpay_detail SET cancel_status = '"_s
                         + (choose ? u"Y"_s : u"N"_s) + u"' WHERE cancel_status = '"_s + (choose ? u"N"_s : u"Y"_s)
                         + u"' AND cdp_inx IN ("_s;
    qint64 changed = 0;
    for (qsizetype from = 0; from < saleIds.size(); from += kCancelMarkBatch) {
        const QList<qint64> part = saleIds.mid(from, kCancelMarkBatch);
        core::SqlValues values;
        for (const qint64 id : part)
            values.append(id);
        changed += db.ExecuteSql(head + QStringList(part.size(), u"?"_s).join(u',') + u')', values);
        if (progress)
            progress(static_cast<int>(from + part.size()));
        if (yield)
            yield();
    }
    return changed;
}

} // namespace velto::card
