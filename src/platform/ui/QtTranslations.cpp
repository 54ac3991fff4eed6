#include "platform/ui/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace velto::platform {

namespace {

// Texts of Qt's file dialogs that Qt's Korean catalogue lacks (the file types of
// its list); asked after the catalogue, which knows the rest.
class FileTypeTranslator final : public QTranslator
{
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0 && qstrcmp(context, "QFileSystemModel") != 0)
            return {};
        static const struct
        {
            const char* source;
            const char16_t* korean;
        } kTexts[] = {
            {"Folder", u"폴더"}, {"File", u"파일"},          {"%1 File", u"%1 파일"},    {"Drive", u"드라이브"},
            {"Alias", u"별칭"},  {"Shortcut", u"바로 가기"}, {"Unknown", u"알 수 없음"},
        };
        for (const auto& t : kTexts) {
            if (qstrcmp(sourceText, t.source) == 0)
                return QString::fromUtf16(t.korean);
        }
        return {};
    }
};

} // namespace

bool installQtTranslations()
{
    // The program speaks Korean whatever the desktop's locale says.
    QCoreApplication::installTranslator(new FileTypeTranslator(QCoreApplication::instance()));
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QLocale(QLocale::Korean, QLocale::SouthKorea), u"qtbase"_s, u"_"_s,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace velto::platform
