#pragma once

#include "core/Result.h"

#include <QList>
#include <QString>

#include <array>
#include <optional>

namespace velto::core {
class AppContext;
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::settings {

// The names of the six management fields A to F (comboload "c_info" rows,
// field k in combodata k); a field without a row has no name.
using InfoNames = std::array<std::optional<QString>, 6>;

// Opening the screen: "(" and ")" leave the stored names, then the names are read.
InfoNames loadInfoNames(core::Database& db);

// A name may hold ASCII letters and digits and two-byte characters of CP949
// (Hangul, Hanja, full-width forms); nothing else, blanks and signs included.
bool isAllowedName(const QString& name);

inline const QString kBranchNamesRefusal = QStringLiteral(u"지점 및 대리점은 항목명을 정의 할 수 없습니다.");
inline const QString kSignsRefusal = QStringLiteral(u"특수문자는 입력할 수 없습니다.");

// "적용": saves the typed names in field order, an empty one as loaded. The
// first name with a refused character stops the save there (the earlier
// fields stay saved); the failure is the message. The catalogue titles of the
// saved fields follow. typed: the boxes, in field order.
core::Result<void> saveInfoNames(core::Database& db, const std::array<QString, 6>& typed, const InfoNames& loaded,
                                 std::array<QString, 6>& saved);
// "취소": the loaded names go back, stored in full-width form and shown as loaded.
void restoreInfoNames(core::Database& db, const InfoNames& loaded);

// The member-list columns of Login.ini VIEW V1: catalogue ids 1 to 74.
QList<int> parseViewColumns(const QString& v1, int catalogueSize);
QString buildViewColumns(const QList<int>& ids);

// The column editor of the screen: hidden and shown ids, one selected row in each.
class ColumnChoice final
{
public:
    ColumnChoice(int catalogueSize, const QList<int>& shownIds);

    const QList<int>& hidden() const { return m_hidden; }
    const QList<int>& shown() const { return m_shown; }
    int hiddenRow() const { return m_hiddenRow; }
    int shownRow() const { return m_shownRow; }
    void selectHidden(int row) { m_hiddenRow = row; }
    void selectShown(int row) { m_shownRow = row; }

    void showSelected(); // ▶
    void showAll();      // ▶▶
    void hideSelected(); // ◀: never id 1
    void hideAll();      // ◀◀: all but id 1, in reverse display order
    void moveUp();       // ▲위로
    void moveDown();     // ▼아래로

private:
    static void moveRow(QList<int>& from, int& fromRow, QList<int>& to);

    QList<int> m_hidden;
    QList<int> m_shown;
    int m_hiddenRow = -1;
    int m_shownRow = -1;
};

} // namespace velto::settings
