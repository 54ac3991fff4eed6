#pragma once

#include "core/ui/PopupDialog.h"

#include <QString>

class QLabel;
class QRadioButton;
class QTimer;
class QToolButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::bulkmembers {

// The wait window that opens a bulk workbook: half a second after it is made
// it opens adduser.xls (excelKey 0) or editmeminfo.xls (any other key) with the
// desktop's default program and closes itself; a workbook that cannot be
// opened is told in one message first. Shown modally by the bulk-file screen
// after it wrote the workbooks' setting.ini.
class ExcelOpenWindow final : public core::PopupDialog
{
    Q_OBJECT

public:
    ExcelOpenWindow(core::AppContext& context, int excelKey, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(ExcelOpenWindow)

    int ExcelKey() const { return m_excelKey; }
    QTimer* openTimer() const { return m_openTimer; }

    // The timer's one tick.
    void openWorkbook();

private:
    core::AppContext& m_context;
    const int m_excelKey;
    QLabel* m_message;
    QTimer* m_openTimer;
};

// The collection-kind window before a bulk registration: "CMS" is chosen at
// start, "OCR지로" and "전화결제" are offered only to a client with a giro or
// phone-bill account, "ARS결재" never. It answers the kind as the bulk-file
// screen keeps it in its registration button's tag.
class CollectionKindWindow final : public core::PopupDialog
{
    Q_OBJECT

public:
    explicit CollectionKindWindow(core::AppContext& context, QWidget* parent = nullptr);
    Q_DISABLE_COPY_MOVE(CollectionKindWindow)

    // Shows the window modally: "1", "3" or "4" when confirmed, "" when cancelled or closed.
    QString execKind();
    // The answer so far: "" until confirmed.
    QString kind() const { return m_answer; }

    void confirm();

private:
    QRadioButton* m_cms;
    QRadioButton* m_giro;
    QRadioButton* m_phoneBill;
    QRadioButton* m_ars;
    int m_kind = 1;
    QString m_answer;
};

// For the bulk-file screen's bulk registration: the collection kind, asked
// only of a client that also collects by giro or phone bill ("1", CMS,
// without a window otherwise); "" when the user cancelled.
QString chooseBulkRegistrationKind(core::AppContext& context, QWidget* parent);

// Shows the wait window that opens a bulk workbook, and returns when it has closed.
void openBulkWorkbookWindow(core::AppContext& context, int excelKey, QWidget* parent);

} // namespace velto::bulkmembers
