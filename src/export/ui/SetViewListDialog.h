#pragma once

#include "core/ui/PopupDialog.h"

#include <QString>
#include <QStringList>

class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::exporting {

// The column set dialog of the file and report screens: the columns a screen
// allows but does not show ("미표시 항목") and the ones it shows in order
// ("표시 항목"). A screen calls preLoad with its form
// name and list variant, shows the dialog modally and loads its list the next
// time through savedColumnsText (export/ListColumns.h); nothing is reloaded when
// the dialog closes. Saving keeps the dialog open.
class SetViewListDialog final : public core::PopupDialog
{
    Q_OBJECT

public:
    explicit SetViewListDialog(core::AppContext& context, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(SetViewListDialog)

    // Fills both lists for the screen from its allowed columns and saved set;
    // saved numbers the screen does not allow are skipped. Answers "".
    QString preLoad(const QString& formName, const QString& variant);

    platform::CheckList* hiddenList() const { return m_hidden; }
    platform::CheckList* shownList() const { return m_shown; }
    // The column numbers of a list, in list order.
    static QStringList numbersOf(const platform::CheckList& list);

    void moveUp();
    void moveDown();
    void showSelected(); // also a double-click on 미표시 항목
    void showAll();
    void hideSelected(); // also a double-click on 표시 항목
    void hideAll();
    void save(); // also F5

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void addColumnItem(platform::CheckList& list, const QString& key, const QString& number, const QString& title);
    // Moves a row to the end of the other list.
    void moveRow(platform::CheckList& from, int row, platform::CheckList& to);

    core::AppContext& m_context;
    QString m_formName;
    QString m_variant;
    platform::CheckList* m_hidden;
    platform::CheckList* m_shown;
    QPushButton* m_saveButton;
};

} // namespace velto::exporting
