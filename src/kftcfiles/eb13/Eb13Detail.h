#pragma once

#include "core/Database.h"
#include "core/GridColumn.h"
#include "kftcfiles/eb13/Eb13List.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <cstddef>

namespace velto::kftcfiles {

// The result filter of the detail: "전체", "정상", "불능".
enum class Eb13ResultFilter { All = 0, Normal = 1, Failed = 2 };

// What the detail of one file (or, in the one-screen view, of the period) asks for.
struct Eb13DetailQuery
{
    QString fileName; // "EB13" + YYMMDD, column 0 of the file row
    Eb13Period period;
    Eb13Find find;
    Eb13ResultFilter filter = Eb13ResultFilter::All;
};

// The lines of a file as the detail grid shows them.
struct Eb13Detail
{
    QString heading; // "[" + file name + "] 파일 상세 내역"
    QList<core::GridColumn> columns;
    QList<QStringList> rows;
    bool oneScreen = false;
    // The re-query is possible for files after 2014-06-10 only.
    bool requeryByDate = false;

    QString countText() const;
    // The position of the first column of that title; -1 when there is none.
    int column(const QString& title) const;
};

// A fixed column of a detail: its title and its SELECT item over the derived
// table member_user (the file's line columns prefixed f_).
struct DetailColumn
{
    const char16_t* title;
    const char16_t* sql;
    int width;
    int alignment;
};

// The SELECT items of a detail's fixed columns, each with its grid column.
class DetailSelect final
{
public:
    explicit DetailSelect(Eb13Detail& detail) : m_detail(detail) {}

    void add(const QString& title, const QString& sql, int width, int alignment);
    void add(const DetailColumn& column);
    // In the one-screen view, each line's file first: the kind ("EB13") and
    // the line's date.
    void addFileName(const char16_t* kind);
    template<std::size_t N>
    void addAll(const DetailColumn (&columns)[N])
    {
        for (const DetailColumn& c : columns)
            add(c);
    }
    // "a AS 'x', b AS 'y'"
    QString items() const;

private:
    Eb13Detail& m_detail;
    QStringList m_items;
};

// The statement of a detail with the columns it fills (rows still empty).
struct Eb13DetailStatement
{
    Eb13Detail detail;
    QString sql;
    core::SqlValues values;
    int fixedColumns = 0; // the saved columns follow these
    QStringList savedWidths;
    QStringList savedAlignments;
};
Eb13DetailStatement eb13DetailStatement(core::Database& db, const Eb13DetailQuery& query);

// The start of a detail's statement, for a file of any kind: its heading, and
// whether it shows the period's lines in one screen.
Eb13DetailStatement startDetailStatement(const QString& fileName, const shared::LineFind& find);

// The holder-number column of a detail masked as maskHolderNumber says.
void maskHolderColumn(Eb13Detail& detail, const core::SessionState& session);

// The FROM of a detail: the lines "f" of lineTable (the named columns as
// f_<column>) meeting where, with their members, as the derived table member_user.
QString detailLinesFrom(const QString& clientDb, const QString& lineTable, const QStringList& lineColumns,
                        const QString& where);

// The condition on the lines "f" of a detail: the period's lines in the
// one-screen view, else those of the file (its date from the fifth character
// of its name); then the result's condition and the find setting; values appended.
QString detailLinesWhere(const QString& fileName, const Eb13Period& period, const shared::LineFind& find,
                         const QString& resultCondition, const core::SessionState& session, core::SqlValues& values);

// The statement's text: the select's items and the saved ones (savedSql) over
// the lines of lineTable meeting where, with their members (detailLinesFrom;
// lineColumns begin with the line's key), KFTC's error texts beside them when
// errorTexts; the period's lines newest first, a file's from its last line.
void finishDetailSql(Eb13DetailStatement& statement, const DetailSelect& select, const QString& savedSql,
                     const QString& lineTable, const QStringList& lineColumns, const QString& where, bool errorTexts,
                     const QString& clientDb);

// The saved column set of form / "CMS" for the columns behind the statement's
// fixed ones: their widths and alignments go into the statement, the SELECT
// items (",a,b") are answered.
QString loadSavedColumns(core::Database& db, const QString& form, Eb13DetailStatement& statement);

// Runs a detail statement: its fixed columns, then the saved ones as the query names them.
Eb13Detail runDetailStatement(core::Database& db, Eb13DetailStatement statement);

// The detail of a file (ListEb13Detail): fixed columns of the road, the
// column set saved for the EB13 file screen behind them (stored under the keys
// "frmDoc31" / "CMS"); on the relay road the line's key (ea13_inx) follows
// 예금주명 as a hidden column.
Eb13Detail ListEb13Detail(core::Database& db, const Eb13DetailQuery& query);

// The holder number as the detail shows it: whole with the permission or in
// support mode, and for 10- or 6-character values (business numbers, birth
// dates); otherwise its first six characters followed by "*******".
QString maskHolderNumber(const QString& value, const core::SessionState& session);

// A line may be re-queried when its processing state is empty and its
// authentication result is "실패", "반려" or "처리중".
bool requeryQualifies(const QString& stateCell, const QString& authCell);

} // namespace velto::kftcfiles
