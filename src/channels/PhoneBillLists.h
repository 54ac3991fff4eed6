#pragma once

#include "channels/Gr15Lists.h"

#include <QDate>
#include <QString>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::channels {

// The carrier of a phone-bill code: "KT  : 00", "SKT : 11", "KTF : 16",
// "LGT : 19"; empty for any other code.
QString carrierText(const QString& code);

// The result options of the phone-bill details: 전체, 정상 (result ''), 불능 (result 'N').
enum class PhoneResultFilter { All = 0, Normal = 1, Failed = 2 };

// The PHN13 (registration) and PHN21 (approval) files made in the period
// (yy-mm-dd of makedate, both ends included): files without a result first,
// then applied ones, then the rest, each newest first. The last column is the
// file's pross_stat, hidden.
Listing ListPhn13Files(core::Database& db, const QDate& from, const QDate& to);
Listing ListPhn21Files(core::Database& db, const QDate& from, const QDate& to);

// The columns of the PHN13 list; the result counts stay empty until the result is applied.
namespace Phn13Column {
enum : int {
    MadeAt,    // 생성일자
    FileName,  // 파일명
    Created,   // 신규건수
    Deleted,   // 해지건수
    Total,     // 전체건수
    CreatedOk, // 신규성공건수
    DeletedOk, // 해지성공건수
    Failed,    // 실패건수
    State,     // 처리상태
    ProssStat, // hidden: the file's pross_stat
    Count,
};
// What the list's export writes, in this order: the date, the counts and the state text.
inline constexpr int kExported[] = {MadeAt, FileName, Created, Deleted, Total, CreatedOk, DeletedOk, Failed, State};
// Left out of the export: the hidden pross_stat is a code the screen's steps
// read; 처리상태 shows the file's state in words.
inline constexpr int kLeftOut[] = {ProssStat};
} // namespace Phn13Column

// The columns of the PHN21 list; the result figures stay empty until the result is applied.
namespace Phn21Column {
enum : int {
    MadeOn,         // 생성일자
    FileName,       // 파일명
    Requested,      // 청구건수
    RequestedMoney, // 신청금액
    Approved,       // 승인총액
    FailedMoney,    // 불능금액
    Fee,            // 처리수수료
    Expected,       // 입금예정액
    State,          // 처리상태
    ProssStat,      // hidden: the file's pross_stat
    Count,
};
// What the list's export writes, in this order: the date, the figures and the state text.
inline constexpr int kExported[] = {MadeOn,      FileName, Requested, RequestedMoney, Approved,
                                    FailedMoney, Fee,      Expected,  State};
// Left out of the export: the hidden pross_stat is a code the screen's steps
// read; 처리상태 shows the file's state in words.
inline constexpr int kLeftOut[] = {ProssStat};
} // namespace Phn21Column

// The positions the phone-bill screens read on either list.
inline constexpr int kPhnFileNameColumn = Phn13Column::FileName;
inline constexpr int kPhnStateColumn = Phn13Column::ProssStat;
static_assert(kPhnFileNameColumn == Phn21Column::FileName && kPhnStateColumn == Phn21Column::ProssStat);

// The lines of one file, newest line number first. fileName is the list's
// 파일명 cell: a line belongs to it when its reg_date is the name from the
// sixth character on. state is the list's hidden pross_stat cell: for "0" the
// approval detail leaves the result columns empty.
Listing ListPhn13Detail(core::Database& db, const QString& fileName, PhoneResultFilter filter);
Listing ListPhn21Detail(core::Database& db, const QString& fileName, const QString& state, PhoneResultFilter filter);

// "[" + file name + "] 파일 상세 내역"
QString phoneFileHeading(const QString& fileName);

} // namespace velto::channels
