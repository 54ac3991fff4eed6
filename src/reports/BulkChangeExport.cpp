/*
 * Turns the items of a CMS result file that were not refused into a bulk change file. The count
 * and the read share one condition on the file's date, and the bytes and the written file share
 * one list of lines, so that each pair stays in step. The remaining functions build the texts and
 * the proposed name for the save dialog.
 */
#include "reports/BulkChangeExport.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "bulkmembers/bulkfile/VlxBulkFile.h"

#include <QFile>
#include <QTime>

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

// Holds one placeholder, bound to the file name without its first four characters: "EB21240315"
// gives "240315". A NULL result reads as an empty string, so such an item stays in.
const QString kNotRefused = u" WHERE file_ea21.reg_date = ? AND IFNULL(file_ea21.result, '') <> 'N'"_s;

} // namespace

qint64 countBulkChangeItems(core::Database& db, const QString& fileName)
{
    return db
        .QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase() + u".file_ea21"_s + kNotRefused,
                    {fileName.mid(4)})
        .toLongLong();
}

QList<BulkChangeItem> readBulkChangeItems(core::Database& db, const QString& fileName)
{
    const QString c = db.session().clientDatabase();
    core::Recordset rs;
    db.OpenRecordset(u"SELECT member_user.username, member_user.ext_key, file_ea21.amount FROM "_s + c
                         + u".file_ea21 LEFT JOIN "_s + c
                         + u".member_user ON file_ea21.user_no = member_user.member_inx"_s + kNotRefused,
                     {fileName.mid(4)}, rs);
    QList<BulkChangeItem> items;
    items.reserve(rs.RecordCount());
    // The query selects name, key, amount, while the item holds key, name, amount; hence text(1)
    // before text(0). The left join keeps an item whose member row is missing.
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        items.append({rs.text(1), rs.text(0), rs.number(2)});
    return items;
}

QStringList bulkChangeFileLines(const QList<BulkChangeItem>& items)
{
    QList<bulkmembers::ChangeRecord> records;
    records.reserve(items.size());
    for (const BulkChangeItem& item : items) {
        const QString amount = QString::number(item.amount);
        // Filled by position, with the same amount in the fourth and sixth fields.
        records.append({item.key, item.name, QString(), amount, u"1"_s, amount, QString()});
    }
    return bulkmembers::changeFileLines(records);
}

QByteArray bulkChangeFileBytes(const QList<BulkChangeItem>& items)
{
    return bulkmembers::encodeVlxLines(bulkChangeFileLines(items));
}

core::Result<void> writeBulkChangeFile(const QString& path, const QList<BulkChangeItem>& items)
{
    // An earlier file of the name goes first: a failed write leaves no file at all.
    if ((QFile::exists(path) && !QFile::remove(path)) || !bulkmembers::writeVlxFile(path, bulkChangeFileLines(items)))
        return core::Failure{QString::fromUtf16(kBulkChangeFailed)};
    return {};
}

QString bulkChangeQuestion(const QString& fileName)
{
    return fileName + u" 파일을 VLX파일로 변경 하시겠습니까?"_s;
}

QString bulkChangeDialogTitle(const QString& loginId, const QString& fileName)
{
    return loginId + fileName.mid(4) + u" VLX 파일 (파일명은 임의로 변경 하지 마십시요) "_s;
}

// Login "shop", file "EB21240315" and the time 14:05:09 give "shop240315_140509.vlx".
QString bulkChangeProposedName(const QString& loginId, const QString& fileName, const QTime& pcTime)
{
    return loginId + fileName.mid(4) + u'_' + pcTime.toString(u"HHmmss"_s) + u".vlx"_s;
}

} // namespace velto::reports
