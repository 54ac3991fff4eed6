#include "shared/FileOps.h"

#include <QDir>
#include <QFileInfo>

#include <limits>

using namespace Qt::StringLiterals;

namespace velto::shared {

Result<qint32> FileSize(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return Failure{u"파일이 없습니다: %1"_s.arg(path)};
    if (info.isDir())
        return Failure{u"파일이 아니라 폴더입니다: %1"_s.arg(path)};
    const qint64 size = info.size();
    if (size > std::numeric_limits<qint32>::max())
        return Failure{u"파일이 너무 큽니다(2GB 이상): %1"_s.arg(path)};
    return static_cast<qint32>(size);
}

Result<void> MakeFolderIfMissing(const QString& path)
{
    if (path.isEmpty())
        return Failure{u"폴더 이름이 비어 있습니다."_s};
    // exists() follows links; a dangling link still occupies the name.
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink())
        return {};
    // With every missing folder above it: a new installation has not even its data root.
    if (QDir().mkpath(path))
        return {};
    // Someone else may have made it between the test and the attempt.
    if (QFileInfo::exists(path))
        return {};
    return Failure{u"폴더를 만들 수 없습니다: %1"_s.arg(path)};
}

} // namespace velto::shared
