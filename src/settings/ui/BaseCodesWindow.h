#pragma once

#include "settings/BaseCodes.h"
#include "settings/FieldNames.h"

#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::settings {

// The upper half of the base-code screen: the client's collection methods and receipt kinds.
class CodeListsPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CodeListsPage)

public:
    explicit CodeListsPage(core::AppContext& context, QWidget* parent = nullptr);

    // LoadCodeLists: both lists and the session's fragments from the database.
    void loadCodeLists();

private:
    void addCode(CodeKind kind);
    void deleteCode(CodeKind kind);

    core::AppContext& m_context;
    std::array<QList<CodeRow>, 2> m_rows;
    std::array<QTreeWidget*, 2> m_lists{};
    std::array<QLineEdit*, 4> m_boxes{};
    std::array<QPushButton*, 4> m_buttons{};
};

// The lower half: the names of the management fields and the member-list columns.
class DisplayItemsPage final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DisplayItemsPage)

public:
    explicit DisplayItemsPage(core::AppContext& context, QWidget* parent = nullptr);

    // LoadInfoNames: the names (without brackets) and the columns of V1.
    void loadInfoNames();

private:
    void saveNames();
    void restoreNames();
    void saveColumns();
    void showColumns();
    void setColumnTitle(int id, const QString& title);

    core::AppContext& m_context;
    InfoNames m_loaded;
    std::array<QLineEdit*, 12> m_names{}; // c_info(0 To 11): loaded names, then the editable ones
    std::unique_ptr<ColumnChoice> m_columns;
    std::array<QTreeWidget*, 2> m_columnLists{}; // hidden, shown
};

// The base codes and shown columns "기초코드 / 표시항목 관리". Closing it settles the code fragments
// and the cash-receipt code of the session.
class BaseCodesWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(BaseCodesWindow)

public:
    explicit BaseCodesWindow(core::AppContext& context, QWidget* parent = nullptr);
    ~BaseCodesWindow() override;

private:
    core::AppContext& m_context;
};

} // namespace velto::settings
