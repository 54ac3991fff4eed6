/*
 * Runs one module session from start to logout and turns a failed module call into kept text and
 * an error box. open() hands the CP949-encoded settings to the module, and the result code lands
 * in lastResult. The error methods read that code later, so they must run before another call
 * overwrites it. They build on one another: showKftcError calls keepKftcError, which calls
 * fetchLastError, and the text passes along in errText.
 */
#include "transfer/KftcSession.h"

#include "platform/Cp949.h"
#include "platform/InstallSettings.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/WorkFolders.h"

#include <QThread>

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

// The add-on table's response columns: varchar(4) and varchar(250).
constexpr int kResponseCodeWidth = 4;
constexpr int kResponseTextWidth = 250;

} // namespace

void sleepKftcPause(int milliseconds)
{
    QThread::msleep(static_cast<unsigned long>(milliseconds));
}

QString kftcErrorBoxText(const QString& workName, int lastResult, const QString& message)
{
    QString text = message;
    if (workName == kKftcInitWork)
        text += u"\n\n금결원 파일 송수신 프로그램을 종료합니다."_s;
    const QString detail = text + u"\n\n※ 같은 에러가 여러번 발생할 경우\n에러코드와 에러메세지를 확인하신 후\n"_s
                           + u"도른CMS(1600-0000)로 문의주시기 바랍니다."_s;
    return u"에러가 발생하였습니다.\n\n작업명 : "_s + workName + u"\n에러코드 : "_s + QString::number(lastResult)
           + u"\n에러메세지 : "_s + detail;
}

KftcSession::KftcSession(core::AppContext& context, KftcModule& module, KftcPause pause)
    : m_context(context), m_module(module), m_pause(std::move(pause))
{
}

KftcSession::~KftcSession() = default;

void KftcSession::pause(int milliseconds) const
{
    // Calling an empty std::function throws, so a session built without a pause simply does not
    // wait.
    if (m_pause)
        m_pause(milliseconds);
}

bool KftcSession::open()
{
    const core::SessionState& s = m_context.session();
    const QByteArray root = platform::Cp949::encode(shared::kftcWorkRoot(m_context));
    const QByteArray code = platform::Cp949::encode(s.OrgCode);
    const QByteArray password = platform::Cp949::encode(s.OrgPassword);
    const QByteArray partner = platform::Cp949::encode(m_context.install().kftcPartnerId);
    listBuf.clear();
    lastResult = m_module.CP_CMSInit(root, code, password, QByteArray(), partner, kKftcListSize, listInfo, listBuf);
    m_open = lastResult == 0;
    // Re-arms logout(), which otherwise does nothing after its first call.
    m_loggedOut = false;
    return m_open;
}

void KftcSession::logout()
{
    // The test is on m_loggedOut, not m_open, so a session whose open() failed still passes its
    // failure code to CP_CMSLogout.
    if (m_loggedOut)
        return;
    m_loggedOut = true;
    m_open = false;
    lastResult = m_module.CP_CMSLogout(lastResult);
}

QString KftcSession::fetchLastError()
{
    errBuf.clear();
    m_module.CP_GetLastErrorMesg(errBuf);
    errText = platform::Cp949::decode(errBuf.bytes());
    return errText;
}

void KftcSession::keepKftcError(const QString& workName)
{
    const QString message = fetchLastError();
    if (workName == kKftcAddServiceWork && !addServInx.isEmpty()) {
        const QString db = m_context.session().clientDatabase();
        // The code and text are cut to the column widths: a result of -1001 is stored as "-100".
        if (!db.isEmpty())
            m_context.db().ExecuteSql(u"UPDATE "_s + db
                                          + u".kftc_addserv SET kas_responsecode = ?, kas_responsestr = ? "_s
                                            u"WHERE kas_inx = ?"_s,
                                      {QString::number(lastResult).left(kResponseCodeWidth),
                                       message.left(kResponseTextWidth), addServInx.toLongLong()});
    }
}

void KftcSession::showKftcError(const QString& workName)
{
    // Must come first: it fills errText, which the box shows.
    keepKftcError(workName);
    m_context.messages().show(kftcErrorBoxText(workName, lastResult, errText));
}

} // namespace velto::transfer
