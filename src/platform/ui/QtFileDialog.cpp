#include "platform/ui/QtFileDialog.h"

#include "platform/Paths.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

using namespace Qt::StringLiterals;

namespace velto::platform {

namespace {

QString startPath(const FileDialogRequest& request)
{
    if (request.fileName.isEmpty())
        return request.folder;
    if (request.folder.isEmpty())
        return request.fileName;
    return joinPath(request.folder, request.fileName);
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

QWidget* QtFileDialogSink::owner() const
{
    return m_owner ? m_owner.data() : QApplication::activeWindow();
}

QString QtFileDialogSink::saveFile(const FileDialogRequest& request)
{
    // The screens decide on replacing a file themselves, as they always have.
    return QFileDialog::getSaveFileName(owner(), request.title, startPath(request), qtFilter(request.filter), nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

QString QtFileDialogSink::openFile(const FileDialogRequest& request)
{
    return QFileDialog::getOpenFileName(owner(), request.title, startPath(request), qtFilter(request.filter));
}

QString QtFileDialogSink::chooseFolder(const FileDialogRequest& request)
{
    return QFileDialog::getExistingDirectory(owner(), request.title, request.folder);
}

} // namespace velto::platform
