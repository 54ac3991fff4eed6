#include "shared/ServerScript.h"
#include "session/SignIn.h"
#include "documents/BillCreation.h"
#include "documents/Bills.h"
#include "fuzz/FuzzTarget.h"
#include "kftcfiles/withdrawal/Eb22Apply.h"

using namespace Qt::StringLiterals;

// The server scripts answer a plain text body, or whatever a proxy, an error
// page or a dropped connection leaves of one. The body decodes to a text
// without spaces at either end, and each reader of an answer takes it or
// refuses it: a public address is a short text beginning with a digit, a
// mail count only a whole number, a file applied only "처리완료".
VELTO_FUZZ_TARGET(script_answer)
{
    velto::shared::ServerAnswer answer;
    answer.ok = true;
    answer.status = 200;
    answer.text = velto::shared::scriptAnswerText(velto::fuzz::bytes(data, size));
    if (answer.text.startsWith(u' ') || answer.text.endsWith(u' '))
        __builtin_trap();

    for (const bool supportMode : {false, true}) {
        const QString ip = velto::session::publicIpFromAnswer(answer, supportMode);
        if (!ip.isEmpty() && (supportMode || ip.size() > 45 || !ip[0].isDigit()))
            __builtin_trap();
    }
    (void)velto::documents::preparationOutcome(answer);
    (void)velto::documents::batchMailNotice(3, answer);
    (void)velto::documents::billMailNotice(answer);
    if (velto::kftcfiles::eb22Applied(answer.ok, answer.text) != (answer.text == u"처리완료"_s))
        __builtin_trap();
}
