#pragma once

#include "shared/ByteString.h"

#include <QString>

namespace velto::shared {

// The size of a file in bytes. Fails when there is no such file, when the path
// names a folder, or at 2 GiB and more (the size must fit 32 bits signed).
Result<qint32> FileSize(const QString& path);

// Makes the folder, and every missing folder above it, when nothing of that
// name exists yet. A file of that name is left alone and counts as done. The
// failure names the folder.
Result<void> MakeFolderIfMissing(const QString& path);

} // namespace velto::shared
