/*
 * Fetches the notices into items and rows, and builds and opens the address of the rates page. The
 * fetch leaves its result code, info and raw answer in the session, while the page functions need
 * only the application context.
 */
#include "transfer/KftcNotices.h"

#include "platform/Cp949.h"
#include "platform/InstallSettings.h"
#include "core/AppContext.h"
#include "transfer/KftcSession.h"

using namespace Qt::StringLiterals;

namespace velto::transfer {

std::optional<KftcNotices> fetchKftcNotices(KftcSession& session)
{
    session.busy(u"금결원 공지 초기화중입니다."_s);
    session.yield();
    std::int16_t count = 0;
    session.listBuf.clear();
    session.lastResult = session.module().CP_CMSNotice(kKftcListSize, count, session.listInfo, session.listBuf);
    session.yield();
    if (session.lastResult != 0) {
        session.showKftcError(u"공지 새로고침"_s);
        return std::nullopt;
    }
    // The whole buffer as it stands: the last field keeps what follows the text.
    KftcNotices out;
    out.items = platform::Cp949::decode(QByteArray(session.listBuf.data(), KftcListBuffer::capacity)).split(u'|');
    // Notice 2 takes its date from item 8 and its title from item 9; value() gives an empty text
    // past the end.
    for (int i = 0; i < count; ++i)
        out.rows.append({QString::number(i), fmtKftcDate(out.items.value(4 * i)), out.items.value(4 * i + 1)});
    return out;
}

QString kftcRatesPage(const core::AppContext& context)
{
    QString base = context.install().webBase;
    // Trailing slashes go, so the joined path starts with exactly one.
    while (base.endsWith(u'/'))
        base.chop(1);
    return base + u"/html/addsrv_popup_edit.php"_s;
}

bool openKftcRatesPage(const core::AppContext& context)
{
    return context.openInDefaultProgram(kftcRatesPage(context));
}

} // namespace velto::transfer
