#include "platform/ui/QtFileDialog.h"

#include "platform/Paths.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace velto::platform {

namespace {

// Qt's own dialog, whose texts come from the program's Korean catalogue; a desktop's
// native dialog would speak the desktop's language.
constexpr QFileDialog::Option kQtDialog = QFileDialog::DontUseNativeDialog;

QString documentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString startPath(const FileDialogRequest& request)
{
    const QString folder =
        QtFileDialogSink::startFolder(request.folder, QCoreApplication::applicationDirPath(), documentsFolder());
    if (request.fileName.isEmpty())
        return folder;
    if (folder.isEmpty() || QFileInfo(request.fileName).isAbsolute())
        return request.fileName;
    return joinPath(folder, request.fileName);
}

} // namespace

QString QtFileDialogSink::qtFilter(const QString& filter)
{
    const QStringList parts = filter.split(u'|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(u';', u' ');
        // A description that already shows its patterns ("Excel 파일(*.xls)")
        // is taken as it is: Qt reads the patterns from its parentheses.
        const QString shown = u'(' + patterns + u')';
        out.append(parts[i].endsWith(shown) ? parts[i] : parts[i] + u' ' + shown);
    }
    return out.join(u";;"_s);
}

QString QtFileDialogSink::startFolder(const QString& folder, const QString& programFolder, const QString& documents)
{
    const auto clean = [](const QString& path) { return QDir::cleanPath(QDir::fromNativeSeparators(path)); };
    if (folder.trimmed().isEmpty() || (!programFolder.isEmpty() && clean(folder) == clean(programFolder)))
        return documents;
    return folder;
}

QWidget* QtFileDialogSink::owner() const
{
    return m_owner ? m_owner.data() : QApplication::activeWindow();
}

QString QtFileDialogSink::saveFile(const FileDialogRequest& request)
{
    // The screens decide on replacing a file themselves, as they always have.
    return QFileDialog::getSaveFileName(owner(), request.title, startPath(request), qtFilter(request.filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite | kQtDialog);
}

QString QtFileDialogSink::openFile(const FileDialogRequest& request)
{
    return QFileDialog::getOpenFileName(owner(), request.title, startPath(request), qtFilter(request.filter), nullptr,
                                        kQtDialog);
}

QString QtFileDialogSink::chooseFolder(const FileDialogRequest& request)
{
    return QFileDialog::getExistingDirectory(
        owner(), request.title, startFolder(request.folder, QCoreApplication::applicationDirPath(), documentsFolder()),
        QFileDialog::ShowDirsOnly | kQtDialog);
}

} // namespace velto::platform
