#include "shared/InstallmentClosing.h"

#include "core/Database.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

// Instalment members, still normal, whose KFTC state has settled, with the
// agreed total reached. States '1' and '6' (a file is out) and '11' to '15'
// wait until a later run.
const QString kPaidUp = u" WHERE account_divide = '3' AND `remove` = 1"
                        u" AND cms_status IN ('0', '2', '3', '7', '8')"
                        u" AND pay_agreement <= pay_prossagreement"_s;

constexpr int kMemberChangeLog = 3;

} // namespace

core::Result<void> CloseFinishedInstallments(core::Database& db)
{
    if (db.session().InstallmentAutoClose != u"Y"_s)
        return {};
    const core::Result<QString> clientDb = db.session().requireClientDatabase();
    if (!clientDb)
        return core::Failure{clientDb.error()};
    const QString& client = *clientDb;
    const QString members = client + u".member_user"_s;

    // The server composes each text: "<name> (<10-digit member number>) 할부금<amount>원 납부완료. ...".
    db.ExecuteSql(
        u"INSERT INTO "_s + client
            + u".pross_log (regdate, prosnum, prostxt)"
              u" SELECT UNIX_TIMESTAMP(), ?, CONCAT(IFNULL(client_company, ''), ?, LPAD(member_inx, 10, '0'), ?,"
              u" FORMAT(pay_agreement, 0, 'en_US'), ?) FROM "_s
            + members + kPaidUp,
        {kMemberChangeLog, u" ("_s, u") 할부금"_s, u"원 납부완료. 해지회원으로 변경"_s});

    // '0' and '2' were never registered at the bank: cancelled outright. The
    // others must still be cancelled there through the next registration file.
    db.ExecuteSql(u"UPDATE "_s + members
                  + u" SET cms_status = CASE WHEN cms_status IN ('0', '2') THEN '13' ELSE '11' END, `remove` = 2"_s
                  + kPaidUp);
    return {};
}

} // namespace velto::shared
