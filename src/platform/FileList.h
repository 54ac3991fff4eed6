#pragma once

#include <QString>
#include <QStringList>

namespace velto::platform {

// The ordinary files of one folder whose names match one of the patterns
// ("*.jpg", "*.pdf" ...), as a file list box shows them: letter case ignored
// in the patterns, hidden files (dot-files) and folders left out, names in
// order with letter case ignored. A folder that cannot be read lists nothing.
QStringList listFiles(const QString& folder, const QStringList& patterns);

// The same patterns written as one text, separated by ";" ("*.jpg;*.gif").
QStringList listFiles(const QString& folder, const QString& patterns);

// Whether a folder can be listed at all: a folder that is not there lists
// nothing, as an empty one does; one that is there but cannot be opened (no
// folder, no right to read it, a loop of links) is an error of its own.
bool folderUnreadable(const QString& folder);

// True when path names an ordinary file that a file search finds: it exists,
// is no folder and is not hidden.
bool isListedFile(const QString& path);

} // namespace velto::platform
