#include "reports/BulkChangeExport.h"

#include "platform/Cp949.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "print/HandOffFile.h"

#include <QFile>
#include <QSaveFile>
#include <QTime>

using namespace Qt::StringLiterals;

namespace velto::reports {

namespace {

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
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
        items.append({rs.text(1), rs.text(0), rs.number(2)});
    return items;
}

QByteArray bulkChangeFileBytes(const QList<BulkChangeItem>& items)
{
    QString text =
        u"[VeltoCMS 일괄변경 화일 Ver1.0]\r\nrecCount="_s + QString::number(items.size()) + u"\r\nexpKey=0\r\n"_s;
    for (const BulkChangeItem& item : items) {
        const QString amount = QString::number(item.amount);
        text += print::joinCells({item.key, item.name, QString(), amount, u"1"_s, amount}) + u"\r\n"_s;
    }
    return platform::Cp949::encode(text);
}

core::Result<void> writeBulkChangeFile(const QString& path, const QList<BulkChangeItem>& items)
{
    if (QFile::exists(path) && !QFile::remove(path))
        return core::Failure{QString::fromUtf16(kBulkChangeFailed)};
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bulkChangeFileBytes(items)) < 0 || !file.commit())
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

QString bulkChangeProposedName(const QString& loginId, const QString& fileName, const QTime& pcTime)
{
    return loginId + fileName.mid(4) + u'_' + pcTime.toString(u"HHmmss"_s) + u".vlx"_s;
}

} // namespace velto::reports
