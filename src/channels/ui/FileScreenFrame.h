#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <array>

class QDateEdit;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace velto::core {
class AppContext;
class Database;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::channels {

struct Listing;

// The captions of one file screen.
struct FileScreenTexts
{
    QString window;        // the window's name, as the screen catalogue knows it
    QString path;          // "▶ 파일관리 > …"
    QString title;         // the title panel
    QString note;          // the line under the title; empty for none
    QString periodCaption; // "◈ 회원 신청일자"
    QString detailCaption; // the detail's heading before the first detail
    QStringList options;   // the detail's result options; empty for none
};

// The frame the channel file screens share: a period from the server's date
// (this month and the three before it), the search button, the list of files
// with its count, the detail with its heading, count and result options, and
// an export button over each grid. A click on a list row shows that row's
// detail; a click on the detail's header sorts it. A screen says what its
// list and detail are; the frame does the rest.
class FileScreenFrame : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileScreenFrame)

public:
    ~FileScreenFrame() override;

    // The search button: the list of the period, then the first row's detail.
    void search();
    // The detail of a list row; rows below 1 or past the list do nothing.
    void showDetail(int row);

protected:
    // enabled: the channel's account is set; without it the search stays off.
    FileScreenFrame(core::AppContext& context, const FileScreenTexts& texts, bool enabled, QWidget* parent);

    // The list of the period into the list grid (fill it with fillList).
    virtual void loadList(const QDate& from, const QDate& to) = 0;
    // The detail of a list row into the detail grid (fill it with fillDetail).
    virtual void loadDetail(int row) = 0;
    virtual void exportList() = 0;
    virtual void exportDetail() = 0;
    // Whether the detail under the result options may reload: by default while the search is on.
    virtual bool optionsApply() const;

    void fillList(const Listing& list);
    void fillDetail(const Listing& list);
    void clearDetail();
    // The count of the list's rows found by the last search.
    int listed() const { return m_listed; }
    int option() const { return m_option; }
    QRadioButton* optionButton(int index) const { return m_options.value(index); }
    // A row of commands under the detail, for the screen's own buttons.
    QHBoxLayout* commandRow() const { return m_commands; }

    core::AppContext& m_context;
    core::Database& m_db;
    QLabel* m_listCount = nullptr;
    QLabel* m_detailCount = nullptr;
    QLabel* m_heading = nullptr;
    std::array<QDateEdit*, 2> m_period{};
    QPushButton* m_search = nullptr;
    platform::FlexGrid* m_list = nullptr;
    platform::FlexGrid* m_detail = nullptr;
    QToolButton* m_exportList = nullptr;
    QToolButton* m_exportDetail = nullptr;

private:
    void optionClicked(int index);

    QList<QRadioButton*> m_options;
    QHBoxLayout* m_commands = nullptr;
    int m_listed = 0;
    int m_option = 0;
};

} // namespace velto::channels
