#pragma once

#include "transfer/KftcModule.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::transfer {

// The fixed waits around a send (the result query comes 2 × 1000 ms after it,
// six rounds of 500 ms follow); the program sleeps, tests record them.
using KftcPause = std::function<void(int milliseconds)>;
void sleepKftcPause(int milliseconds);

// The work name of the session start, whose error box ends the screen.
inline const QString kKftcInitWork = QStringLiteral("금결원 송수신 초기화");
// The work name of a real-time add-on request, whose error is kept on its row.
inline const QString kKftcAddServiceWork = QStringLiteral("CMS 실시간 부가서비스 요청");

// The error box of a failed module call, given the work name, the result code
// and the module's last error text.
QString kftcErrorBoxText(const QString& workName, int lastResult, const QString& message);

// One module session of the send and receive screen: the module, its buffers
// and the form variables every button of the screen shares. The screen opens
// it once per showing and logs out once when it closes.
class KftcSession final
{
public:
    KftcSession(core::AppContext& context, KftcModule& module, KftcPause pause = &sleepKftcPause);
    ~KftcSession();
    KftcSession(const KftcSession&) = delete;
    KftcSession& operator=(const KftcSession&) = delete;

    core::AppContext& context() { return m_context; }
    KftcModule& module() { return m_module; }
    void pause(int milliseconds) const;

    // CP_CMSInit with the work-folder root, OrgCode, OrgPassword, an empty
    // text and the installation's partner identifier. The result goes to
    // lastResult; true when the session is open.
    bool open();
    // CP_CMSLogout(lastResult), once per opened session; its result becomes lastResult.
    void logout();
    bool isOpen() const { return m_open; }

    // CP_GetLastErrorMesg: the text up to the first NUL, kept as errText.
    QString fetchLastError();
    // The error report of a failed call: the module's text, the add-on row's
    // response fields (work kKftcAddServiceWork) and the box. The text stays
    // in errText for the caller.
    void showKftcError(const QString& workName);
    // The same without the box, for a caller that tells the user itself.
    void keepKftcError(const QString& workName);

    std::int16_t lastResult = 0;
    KftcListBuffer listBuf;
    std::int32_t listInfo = 0;
    std::int16_t listCount = 0;
    KftcReplyBuffer replyBuf;
    KftcReplyBuffer errBuf;
    QString fromDate;
    QString toDate;
    QString fileDate;
    QString errText;       // the module's last error text (TxtErrMsg)
    QString addServInx;    // kas_inx of the add-on request being worked on
    QString addServResult; // the result text of the last completed add-on request

    // The screen's turn of the message loop (its UiYield) and the first line of
    // its busy caption; empty where no window shows the work.
    std::function<void()> yieldTurn;
    std::function<void(const QString&)> busyText;
    void yield() const
    {
        if (yieldTurn)
            yieldTurn();
    }
    void busy(const QString& firstLine) const
    {
        if (busyText)
            busyText(firstLine);
    }

private:
    core::AppContext& m_context;
    KftcModule& m_module;
    KftcPause m_pause;
    bool m_open = false;
    bool m_loggedOut = false;
};

} // namespace velto::transfer
