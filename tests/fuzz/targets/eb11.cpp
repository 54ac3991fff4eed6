#include "fuzz/FuzzTarget.h"
#include "kftcfiles/eb11/Eb11Apply.h"

using namespace Qt::StringLiterals;
using namespace velto::kftcfiles;

// A bank-lodged application file EB11 as KFTC sent it: its records and their
// fields read as every reader of it reads them (the apply, the pending lists,
// the detail panel, the workbook of expired applications), taken in by both rule sets and judged by the passes over
// the members they name (none known: every row is judged on its own fields).
VELTO_FUZZ_TARGET(eb11)
{
    const QString path = velto::fuzz::scratchFile(data, size, u"EB110210"_s);
    const velto::core::Result<QList<QByteArray>> records = readEb11Records(path);
    if (!records)
        __builtin_trap();
    // Every byte is in exactly one record; a short last one only past its half.
    qsizetype bytes = 0;
    for (const QByteArray& record : *records) {
        if (record.size() > kEb11RecordLength || record.isEmpty())
            __builtin_trap();
        bytes += record.size();
    }
    if (static_cast<qsizetype>(size) - bytes >= kEb11RecordLength / 2)
        __builtin_trap();
    if (velto::shared::eb11RecordsOf(velto::fuzz::bytes(data, size)) != *records)
        __builtin_trap();
    // Every field of every record, as the lists, the detail panel and the
    // workbook of expired applications read them.
    for (const QByteArray& raw : *records) {
        const Eb11Record record(raw);
        const QString fields[] = {record.org(),           record.fileName(),  record.fileDate(), record.seq(),
                                  record.requestDate(),   record.kind(),      record.payer(),    record.bank(),
                                  record.bankPrefix(),    record.account(),   record.holder(),   record.marker(),
                                  record.moneyKind(),     record.phone(),     record.channel(),  record.registrations(),
                                  record.cancellations(), record.arbitrary(), record.mac()};
        for (const QString& field : fields)
            if (field.size() > kEb11RecordLength)
                __builtin_trap();
        (void)eb11ChannelText(record.channel(), record.marker(), eb11KindText(record.kind()));
    }

    const Eb11IntakeRules rules{u"1234567890"_s, 10, [](const QString& payer) -> velto::core::Result<QString> {
                                    bool ok = false;
                                    const qlonglong n = payer.toLongLong(&ok);
                                    if (!ok || n < 0)
                                        return velto::core::Failure{u"납부자번호가 아닙니다."_s};
                                    return QString::number(n);
                                }};
    for (const Eb11Variant variant : {Eb11Variant::Standard, Eb11Variant::BankReceipt}) {
        Eb11Intake intake = eb11IntakeOf(*records, u"EB110210"_s, u"20260210"_s, rules, variant);
        if (intake.headerRefused && !intake.rows.isEmpty())
            __builtin_trap();
        if (intake.rows.size() > records->size())
            __builtin_trap();
        Eb11Members members;
        for (const Eb11Row& row : intake.rows) {
            (void)eb11ChannelText(row.origMsg.mid(109, 1), row.marker(), eb11KindText(row.regKind));
            (void)mergedBankCode(variant, row.bankCode);
            if (const qlonglong key = eb11MemberKey(row.userNo); key >= 0 && key % 2 == 0) {
                Eb11Member member;
                member.bankCode = row.bankCode;
                member.accountNo = row.accountNo;
                member.accountJumin = row.idNo;
                member.remove = u"0"_s;
                member.cmsStatus = u"1"_s;
                members.insert(key, member);
            }
        }
        if (variant == Eb11Variant::BankReceipt) {
            runBankReceiptPass(intake.rows, members);
        } else {
            QList<Eb11History> history;
            const BankNames banks{{u"004"_s, u"국민은행"_s}, {u"088"_s, u"신한은행"_s}};
            runEb11Pass(Eb11Pass::AccountChange, intake.rows, members, banks, history);
            runEb11Pass(Eb11Pass::Remaining, intake.rows, members, banks, history);
            runEb11Pass(Eb11Pass::Waiting, intake.rows, members, banks, history);
        }
    }
}
