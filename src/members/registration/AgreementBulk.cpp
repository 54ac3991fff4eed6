#include "members/registration/AgreementBulk.h"

#include "platform/FileList.h"
#include "platform/Paths.h"
#include "platform/SheetReader.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/ByteString.h"
#include "shared/EvidenceStore.h"
#include "shared/FileOps.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/ProcessLog.h"
#include "members/registration/EvidenceFile.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

const QString kFormatRefused = u"EXCEL파일의 형식이 기준에 맞지 않습니다. "_s;
const QString kNothingToDo = u"처리가능한 데이타가 없습니다."_s;
// Keys per lookup statement: a 5,000-row sheet takes one, the largest grid four.
constexpr int kKeysPerStatement = 10000;
// Member numbers of a statement spread over less than this many times their
// count are read as one range.
constexpr qint64 kRangeSpread = 2;

const QString kMemberColumns = u"member_inx, ext_key, client_company, username, bank_code, account_no, "
                               u"account_name, account_jumin"_s;

// A member in use whose registration was not yet requested: the only one whose evidence is set here.
const QString kNewMember = u"`remove` = "_s + shared::sqlCode(shared::MemberState::Normal) + u" AND cms_status = "_s
                           + shared::sqlCode(shared::CmsStatus::New);

// The login's own branch and agency: a branch or agency login sees only its members.
QString scopeCondition(const core::SessionState& session, core::SqlValues& values)
{
    const shared::ScopeTerms own = shared::loginScopeTerms(session);
    values.append(own.values);
    return own.sql;
}

QString memberTable(core::Database& db)
{
    return db.session().clientDatabase() + u".member_user"_s;
}

void fillMember(AgreementRow& row, const QList<QVariant>& member)
{
    for (int i = 0; i < 8; ++i)
        row.setCell(ColMember + i, member.value(i).toString());
}

// CP949 bytes of a text; ASCII, most of a sheet, is one byte a character.
int bytesOf(const QString& text)
{
    for (const QChar ch : text) {
        if (ch.unicode() >= 0x80)
            return static_cast<int>(shared::ByteLength(text));
    }
    return static_cast<int>(text.size());
}

QList<int> columnBytesOf(const QList<AgreementRow>& rows)
{
    QList<int> bytes(ColSequence, 0);
    for (int col = 1; col < ColSequence; ++col)
        bytes[col] = static_cast<int>(shared::ByteLength(columnTitles().value(col - 1)));
    for (const AgreementRow& row : rows) {
        for (int col = 1; col < ColSequence; ++col)
            bytes[col] = std::max(bytes[col], bytesOf(row.cell(col)));
    }
    return bytes;
}

// The member number a key text stands for as the server compares it with
// member_inx; 0 when it stands for none.
qint64 memberNumberOf(const QString& key)
{
    bool ok = false;
    // Plain digits, as nearly every sheet holds them, without the slower number parser.
    const qint64 whole = key.toLongLong(&ok);
    if (ok)
        return whole > 0 ? whole : 0;
    const double v = key.trimmed().toDouble(&ok);
    if (!ok || v < 1 || v != std::floor(v) || v > 9e15)
        return 0;
    return static_cast<qint64>(v);
}

// ext_key as the column's collation compares it: letter case and trailing blanks aside.
QString extKeyOf(const QString& key)
{
    QString k = key;
    while (k.endsWith(u' '))
        k.chop(1);
    return k.toCaseFolded();
}

// The lookup of every key of the sheet, one statement per 10,000 keys. Each
// found key maps to the member row (the eight columns and settle_accounts)
// with the lowest member number among the new members sharing it.
// The key as the lookup compares it: the member number in decimal, or the
// folded external key; empty for a key that can match nothing.
QString normalisedKey(const QString& key, bool byMemberNumber)
{
    if (byMemberNumber) {
        const qint64 number = memberNumberOf(key);
        return number > 0 ? QString::number(number) : QString();
    }
    const QString folded = extKeyOf(key);
    // An empty key never matches, also one of blanks only.
    return folded.trimmed().isEmpty() ? QString() : folded;
}

// The lookup of every key of the sheet (normalised), one statement per 1,000
// keys. Each found key maps to the member row (the eight columns and
// settle_accounts) with the lowest member number among the new members sharing it.
QHash<QString, QList<QVariant>> lookUpMembers(core::Database& db, const QStringList& keys, bool byMemberNumber)
{
    QHash<QString, QList<QVariant>> found;
    QStringList wanted; // each once
    QSet<QString> seen;
    seen.reserve(keys.size());
    for (const QString& key : keys) {
        if (key.isEmpty() || seen.contains(key))
            continue;
        seen.insert(key);
        wanted.append(key);
    }
    found.reserve(wanted.size());
    for (qsizetype start = 0; start < wanted.size(); start += kKeysPerStatement) {
        // The keys go as one bound JSON array that the server unpacks: one
        // value per statement however many keys, looked up by the key's index.
        QJsonArray keyArray;
        qint64 lowest = std::numeric_limits<qint64>::max();
        qint64 highest = 0;
        for (const QString& key : wanted.mid(start, kKeysPerStatement)) {
            if (byMemberNumber) {
                const qint64 number = key.toLongLong();
                keyArray.append(number);
                lowest = std::min(lowest, number);
                highest = std::max(highest, number);
            } else {
                keyArray.append(key);
            }
        }
        // Member numbers that lie close together are read as their range, the
        // rows of other numbers in it left aside here: the server walks a range
        // several times faster than it probes a list of keys.
        const qint64 keyCount = std::min<qint64>(kKeysPerStatement, wanted.size() - start);
        const bool asRange = byMemberNumber && highest - lowest < kRangeSpread * keyCount;
        core::SqlValues values;
        QString sql = u"SELECT "_s + kMemberColumns + u", settle_accounts FROM "_s + memberTable(db) + u" WHERE "_s
                      + kNewMember + u" AND "_s;
        if (asRange) {
            sql += u"member_inx BETWEEN ? AND ?"_s;
            values = {lowest, highest};
        } else {
            values.append(QString::fromUtf8(QJsonDocument(keyArray).toJson(QJsonDocument::Compact)));
            const QString keyColumn = byMemberNumber ? u"k BIGINT PATH '$'"_s
                                                     : u"k VARCHAR(32) CHARACTER SET utf8mb3 COLLATE "
                                                       u"utf8mb3_unicode_ci PATH '$'"_s;
            sql += (byMemberNumber ? u"member_inx"_s : u"ext_key"_s)
                   + u" IN (SELECT k FROM JSON_TABLE(?, '$[*]' COLUMNS("_s + keyColumn + u")) AS keys_)"_s;
            if (byMemberNumber) {
                // The members' range lets the server walk the key instead of probing it per number.
                sql += u" AND member_inx BETWEEN ? AND ?"_s;
                values.append(lowest);
                values.append(highest);
            }
        }
        sql += scopeCondition(db.session(), values);
        core::Recordset rs;
        db.OpenRecordset(sql, values, rs);
        for (int i = 0; i < rs.RecordCount(); ++i) {
            const QList<QVariant>& row = rs.row(i);
            const QString key =
                byMemberNumber ? QString::number(row.value(0).toLongLong()) : extKeyOf(row.value(1).toString());
            if (asRange && !seen.contains(key))
                continue;
            // The lowest member number among the members sharing a key.
            auto at = found.find(key);
            if (at == found.end())
                found.insert(key, row);
            else if (row.value(0).toLongLong() < at->value(0).toLongLong())
                *at = row;
        }
    }
    return found;
}

} // namespace

core::Result<AgreementSheet> readSheetFile(const QString& path)
{
    const std::optional<platform::SheetTable> table = platform::readSheet1(path);
    if (!table)
        return core::Failure{kFormatRefused};
    AgreementSheet sheet;
    for (int c = 0; c < 3; ++c)
        sheet.titles[c] = table->titles.value(c);
    sheet.rows.reserve(table->rows.size());
    for (const QStringList& line : table->rows) {
        SheetCells cells;
        for (int c = 0; c < 3; ++c)
            cells.text[c] = line.value(c);
        cells.keyBlank = cells.text[0].isEmpty();
        sheet.rows.append(cells);
    }
    return sheet;
}

AgreementReading ReadAgreementSheet(core::Database& db, const QString& path, const Progress& progress)
{
    const core::Result<AgreementSheet> sheet = readSheetFile(path);
    if (!sheet) {
        AgreementReading refused;
        refused.message = sheet.error();
        return refused;
    }
    return ReadAgreementSheet(db, *sheet, progress);
}

AgreementReading ReadAgreementSheet(core::Database& db, const AgreementSheet& sheet, const Progress& progress)
{
    AgreementReading reading;
    if (sheet.rows.isEmpty()) {
        reading.message = kNothingToDo;
        return reading;
    }
    const QString keyTitle = sheet.titles[0];
    const bool byMemberNumber = keyTitle == u"납부자번호";
    const bool keyKnown = byMemberNumber || keyTitle == u"외부참조키";
    if (!keyKnown || sheet.titles[1] != u"동의자료구분" || sheet.titles[2] != u"동의자료경로") {
        reading.message = u"Excel 처리를 위한 필수정보가 부족합니다.\r\n\r\n["_s
                          + (keyKnown ? keyTitle : u"납부자번호 또는 외부참조키"_s) + u",동의자료구분,동의자료경로]"_s;
        return reading;
    }

    QStringList keys; // normalised, one per sheet row
    keys.reserve(sheet.rows.size());
    for (const SheetCells& cells : sheet.rows)
        keys.append(cells.keyBlank ? QString() : normalisedKey(cells.text[0], byMemberNumber));
    const QHash<QString, QList<QVariant>> members = lookUpMembers(db, keys, byMemberNumber);

    const int total = static_cast<int>(sheet.rows.size());
    int done = 0;
    for (const SheetCells& cells : sheet.rows) {
        const QString& key = keys[done];
        ++done;
        if (cells.keyBlank) {
            // Reported by the screen as "데이터 없음"; the grid keeps no row for it.
            ++reading.blankKeyRows;
            if (progress)
                progress(done, total);
            continue;
        }
        AgreementRow row;
        const auto member = key.isEmpty() ? members.constEnd() : members.constFind(key);
        if (member == members.constEnd()) {
            row.setCell(ColError, u"신규상태인 "_s + keyTitle + u" 확인 불가"_s);
            row.setCell(byMemberNumber ? ColMember : ColExtKey, cells.text[0]);
            row.setCell(ColKind, cells.text[1]);
            row.setCell(ColPath, cells.text[2]);
        } else {
            fillMember(row, *member);
            QString kind = cells.text[1];
            kind.remove(u'\r').remove(u'\n');
            const QString styled = chgstrStyle(1, kind);
            if (styled == u"[ERR]") {
                row.setCell(ColError, row.cell(ColError) + u"동의자료구분,"_s);
                row.setCell(ColKind, kind);
            } else {
                row.setCell(ColKind, styled);
            }
            QString path = cells.text[2];
            path.remove(u'\r').remove(u'\n');
            row.setCell(ColPath, chgstrStyle(2, path));
            if (member->value(8).toString() != u"1")
                row.setCell(ColError, row.cell(ColError) + u"CMS고객 아님"_s);
        }
        row.setCell(ColSequence, QString::number(reading.rows.size() + 1));
        reading.rows.append(row);
        if (progress)
            progress(done, total);
    }
    reading.columnBytes = columnBytesOf(reading.rows);
    return reading;
}

AgreementReading ListAgreementFolder(core::Database& db, const QString& folder, const Progress& progress)
{
    AgreementReading reading;
    // A folder that is missing holds nothing to do; one that cannot be read is refused.
    if (platform::folderUnreadable(folder)) {
        reading.message = u"선택한 폴더내 파일의 형식이 기준에 맞지 않습니다. "_s;
        return reading;
    }
    const QStringList files = platform::listFiles(folder, evidencePatterns());
    if (files.isEmpty()) {
        reading.message = kNothingToDo;
        return reading;
    }
    core::SqlValues values;
    QString sql = u"SELECT "_s + kMemberColumns + u" FROM "_s + memberTable(db) + u" WHERE settle_accounts = '1' AND "_s
                  + kNewMember + u" AND cms_agree_status = '0'"_s;
    sql += scopeCondition(db.session(), values);
    sql += u" ORDER BY member_inx LIMIT ?"_s;
    values.append(static_cast<qint64>(files.size()));
    core::Recordset rs;
    rs.ClientSide = true;
    db.OpenRecordset(sql, values, rs);
    const int count = std::min(static_cast<int>(files.size()), rs.RecordCount());
    if (count == 0) {
        reading.message = kNothingToDo;
        return reading;
    }
    for (int k = 0; k < count; ++k) {
        AgreementRow row;
        fillMember(row, rs.row(k));
        const QString ext = extensionOf(files[k]);
        if (isPictureExtension(ext))
            row.setCell(ColKind, kindTexts()[0]);
        else if (isSoundExtension(ext))
            row.setCell(ColKind, kindTexts()[3]);
        row.setCell(ColPath, platform::joinPath(folder, files[k]));
        row.setCell(ColSequence, QString::number(k + 1));
        reading.rows.append(row);
        if (progress)
            progress(k + 1, count);
    }
    reading.columnBytes = columnBytesOf(reading.rows);
    return reading;
}

QString checkAgreementFile(const AgreementRow& row)
{
    const QString kind = row.cell(ColKind);
    if (kind.isEmpty() || kind == kindTexts()[1] || kind == kindTexts()[5])
        return u"미지원 동의자료("_s + kind + u')';
    const QString path = row.cell(ColPath);
    const QString ext = extensionOf(path).toUpper();
    if (!evidenceExtensions().contains(ext))
        return u"미지원 동의자료확장자("_s + ext + u')';
    if (!platform::isListedFile(path))
        return u"동의자료 경로확인 불가,"_s;
    const core::Result<qint32> size = shared::FileSize(path);
    if (!size)
        return u"동의자료 경로확인 불가,"_s;
    if (!sizeAccepted(SizePath::Bulk, *size))
        return u"동의자료 용량초과("_s + sizeForBulk(*size) + u"byte)"_s;
    const bool pictureKind = kind == kindTexts()[0] || kind == kindTexts()[2];
    const bool soundKind = kind == kindTexts()[3] || kind == kindTexts()[4];
    if ((pictureKind && !isPictureExtension(ext)) || (soundKind && !isSoundExtension(ext)))
        return u"동의자료구분과 확장자 미일치"_s;
    return {};
}

bool CheckAgreementFiles(QList<AgreementRow>& rows, const Progress& progress)
{
    const bool anyWithoutError =
        std::any_of(rows.begin(), rows.end(), [](const AgreementRow& row) { return row.cell(ColError).isEmpty(); });
    const int total = static_cast<int>(rows.size());
    for (int r = 0; r < total; ++r) {
        AgreementRow& row = rows[r];
        const QString text = checkAgreementFile(row);
        if (!text.isEmpty()) {
            const QString before = row.cell(ColError);
            row.setCell(ColError, before.trimmed().isEmpty() ? QString(before + text) : QString(before + u',' + text));
        }
        if (progress)
            progress(r + 1, total);
    }
    return anyWithoutError;
}

KindChoice chooseKind(const QString& currentKind, int chosenIndex, const QString& path)
{
    const QString hint = u"동의자료 확장자와 맞는 동의구분값을 설정하시기 바랍니다."_s;
    KindChoice choice;
    if (chosenIndex <= 0) {
        choice.kind = currentKind;
        const int digit = currentKind.left(1).toInt();
        choice.index = digit >= 1 && digit <= 5 ? digit : 0;
        choice.hint = hint;
        return choice;
    }
    const QString chosen = kindTexts().value(chosenIndex - 1);
    const QString ext = path.isEmpty() ? QString() : extensionOf(path);
    choice.kind = chosen;
    choice.index = chosenIndex;
    if (isPictureExtension(ext) && chosenIndex != KindPaper && chosenIndex != KindPlainSignature) {
        choice.kind = kindTexts()[0];
        choice.index = KindPaper;
        choice.hint = hint + u"\r\n\r\n설정가능한 구분 값 : 1_서면, 3_일반전자서명"_s;
    } else if (isSoundExtension(ext) && chosenIndex != KindRecording && chosenIndex != KindArs) {
        choice.kind = kindTexts()[3];
        choice.index = KindRecording;
        choice.hint = hint + u"\r\n\r\n설정가능한 구분 값 : 4_녹취, 5_ARS"_s;
    }
    return choice;
}

int ApplyAgreementFiles(core::AppContext& context, shared::EvidenceStore& store, QList<AgreementRow>& rows,
                        const Progress& progress)
{
    core::Database& db = context.db();
    const QDate today = context.clock().pcNow().date();
    const int total = static_cast<int>(rows.size());
    int applied = 0;
    // One login for the run: each row is then one upload and one size question.
    const shared::EvidenceStore::Batch batch(store);
    for (int i = 0; i < total; ++i) {
        AgreementRow& row = rows[i];
        if (row.cell(ColError).isEmpty()) {
            bool numeric = false;
            const qint64 member = row.cell(ColMember).trimmed().toLongLong(&numeric);
            qlonglong still = 0;
            if (numeric && member > 0) {
                core::SqlValues values{member};
                QString sql =
                    u"SELECT COUNT(*) FROM "_s + memberTable(db) + u" WHERE "_s + kNewMember + u" AND member_inx = ?"_s;
                sql += scopeCondition(db.session(), values);
                still = db.QueryValue(sql, values).toLongLong();
            }
            if (still == 0) {
                row.setCell(ColError, u"회원상태 또는 CMS상태 오류"_s);
            } else {
                SetEvidenceRequest request;
                request.name = {member, bank3FromStored(row.cell(ColBankCode)), row.cell(ColAccountNo),
                                today,  row.cell(ColKind).left(1).toInt(),      extensionOf(row.cell(ColPath))};
                request.sourcePath = row.cell(ColPath);
                request.localCopy = false;
                request.zeroOnFailure = false;
                const SetEvidenceResult result = SetEvidence(context, store, request);
                switch (result.outcome) {
                case EvidenceOutcome::Stored:
                    ++applied;
                    break;
                case EvidenceOutcome::BadName:
                    row.setCell(ColError, result.error);
                    break;
                default:
                    row.setCell(ColError, u"동의자료 업로드 실패"_s);
                    break;
                }
            }
        }
        if (progress)
            progress(i + 1, total);
    }
    (void)shared::WriteProcessLog(db, u"동의자료 일괄설정 "_s + QString::number(applied) + u"건 완료"_s,
                                  shared::LogMember);
    return applied;
}

QString appliedMessage(int applied)
{
    return u"동의자료 일괄설정이 "_s + QString::number(applied) + u"건 완료 되었습니다."_s;
}

} // namespace velto::members
