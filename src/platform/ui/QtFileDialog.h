#pragma once

#include "platform/FileDialog.h"

#include <QPointer>
#include <QWidget>

namespace velto::platform {

// Shows file dialogs as Qt dialogs over the main window.
class QtFileDialogSink final : public FileDialogSink
{
public:
    explicit QtFileDialogSink(QWidget* owner = nullptr) : m_owner(owner) {}
    void setOwner(QWidget* owner) { m_owner = owner; }

    QString saveFile(const FileDialogRequest& request) override;
    QString openFile(const FileDialogRequest& request) override;
    QString chooseFolder(const FileDialogRequest& request) override;

    // "Excel 파일(*.xls)|*.xls" becomes "Excel 파일(*.xls) (*.xls)": Qt's filter form.
    static QString qtFilter(const QString& filter);
    // Where a dialog starts: the folder asked for, but the user's documents folder
    // where none is asked for or the program's own folder is (no user file lives there).
    static QString startFolder(const QString& folder, const QString& programFolder, const QString& documents);

private:
    QWidget* owner() const;

    QPointer<QWidget> m_owner;
};

} // namespace velto::platform
