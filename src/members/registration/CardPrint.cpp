#include "members/registration/CardPrint.h"

#include "shared/FormHelpers.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// A box's text in the format "#,0" when it reads as a number; any other text as it is.
QString thousands(const QString& text)
{
    const std::optional<double> value = readNumber(text);
    return value ? shared::formatThousands(static_cast<int64_t>(std::llround(*value))) : text;
}

constexpr int kItemSlots = 4;

} // namespace

QStringList cardPrintValues(const MemberForm& form, const std::array<QString, 6>& captions)
{
    const auto box = [&form](int n) { return form.box(n); };
    const auto text = [&form](int n) { return form.combo(n).text; };
    QStringList v;
    for (int n = 8; n <= 12; ++n)
        v << box(n);
    v << QString();

    QList<ItemRow> items;
    for (const ItemRow& item : form.items) {
        if (!item.name.isEmpty())
            items.append(item);
    }
    // Three items one by one, the fourth and later ones folded into "기타".
    for (int slot = 0; slot < kItemSlots - 1; ++slot)
        v << (slot < items.size() ? items[slot].cells() : QStringList(5, QString()));
    if (items.size() < kItemSlots) {
        v << QStringList(5, QString());
    } else {
        int64_t rest = 0;
        for (qsizetype i = kItemSlots - 1; i < items.size(); ++i)
            rest += wholePart(items[i].unitPrice).value_or(0) * wholePart(items[i].quantity).value_or(0);
        v << u"기타"_s << QString() << shared::formatThousands(rest) << u"1"_s << shared::formatThousands(rest);
    }

    v << text(4) << text(0) << box(17);
    v << text(6) << box(23);
    v << thousands(box(27));
    v << box(25) << box(24);
    v << text(14) + text(15);
    v << text(8) << text(10);
    v << thousands(box(26));
    v << text(7) << text(5);
    v << thousands(box(28));
    v << text(9);
    v << thousands(box(21)) << thousands(box(29));
    v << box(22) << box(30);
    v << box(0) << box(1);
    v << QString();
    v << text(1) << text(2) << text(3);
    v << text(11) << text(12) << text(13) << box(18) << box(19) << box(20);
    v << box(16);
    for (int n = 2; n <= 7; ++n)
        v << box(n);
    v << box(13) << box(14) << box(15);
    for (const QString& caption : captions)
        v << caption;
    return v;
}

print::HandOff cardHandOff(const QString& company, const MemberForm& form, const std::array<QString, 6>& captions)
{
    const QString name = form.box(8).isEmpty() ? form.box(2) : form.box(8);
    return {company,
            print::cellText(u"고객카드 ["_s + form.box(0) + u" / "_s + name + u"]"_s),
            {print::joinCells(cardPrintValues(form, captions))}};
}

print::HandOff emptyCardHandOff(const QString& company)
{
    return {company, QString(), {QString()}};
}

} // namespace velto::members
