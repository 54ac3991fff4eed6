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
inline constexpr int kPhnStateColumn = 9;
inline constexpr int kPhnFileNameColumn = 1;

// The lines of one file, newest line number first. fileName is the list's
// 파일명 cell: a line belongs to it when its reg_date is the name from the
// sixth character on. state is the list's hidden pross_stat cell: for "0" the
// approval detail leaves the result columns empty.
Listing ListPhn13Detail(core::Database& db, const QString& fileName, PhoneResultFilter filter);
Listing ListPhn21Detail(core::Database& db, const QString& fileName, const QString& state, PhoneResultFilter filter);

// "[" + file name + "] 파일 상세 내역"
QString phoneFileHeading(const QString& fileName);

} // namespace velto::channels
