#pragma once

#include <QString>

namespace velto::transfer {

class KftcSession;

// The request kinds of KFTC's real-time add-on services.
inline constexpr int kAddServiceNameCheck = 50;
inline constexpr int kAddServiceRegister = 51;
inline constexpr int kAddServiceCancel = 52;

// The request kind of a position of Cmb_ServiceReq: 2 registration, 3
// cancellation, anything else the account-holder name check.
int addServiceKind(int requestPosition);

// The title of the result box.
inline const QString kAddServiceResultTitle = QStringLiteral("CMS 실시간 부가서비스 결과");

// The request fields of Frame_Serv as the screen reads them when its request
// button is pressed: the texts as they stand (the request trims and cuts).
struct AddServiceForm
{
    int requestPosition = 0;
    QString requestText; // its text, for the result box
    QString bankText;    // the text of the bank chosen in Cmb_Servicebank
    QString bankCode;
    QString account;
    QString payerNo;
    QString socialNo;
    QString name;
    QString removeText;
    QString cmsStatusText;
    QString extKey;
    QString removeCode;
    QString cmsStatusCode;
    QString agreeCode;
};

// The add-service screen's request button: one real-time request of the kind
// chosen, through the session's module. The checks end the press with their box
// before anything is written; then the request row of kftc_addserv, the
// evidence copy and call, the request call, the wait of 41 × 500 ms (the
// session's pause, the message loop running between), the answer call, for a
// registration or cancellation the member's new state with its work-log entry,
// and the result box (kept in the session's addServResult). A failed request or
// answer call is reported and ends the press with the member unchanged. A
// registration or cancellation is recorded for its member before the centre is
// asked, its key with it: a press that finds the member's request recorded
// without its answer (the program ended meanwhile, or the answer call failed)
// asks the centre for that answer under the kept key and completes it, or, with
// no key kept (the program ended, or the request call's own answer was lost),
// holds the member with a box for the support desk; it never asks the centre to
// register or cancel again. Only a request call the module refused ends the
// record. While a press of another PC is at the member's request, a press is
// told so and does nothing.
void requestAddService(KftcSession& session, const AddServiceForm& form);

// The screen's "최종결과재확인": the result box of the last completed request
// again; nothing before one.
void showLastAddServiceResult(KftcSession& session);

} // namespace velto::transfer
