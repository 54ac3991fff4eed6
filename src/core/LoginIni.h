#pragma once

#include <QString>

#include <array>

namespace velto::core {

struct SessionState;

// Login.ini in the program folder, with Windows INI semantics over a CP949
// file: a missing or empty key reads as the caller's default, values are
// limited to 254 characters, keys and sections match without regard to case.
class LoginIni final
{
public:
    // Where Login.ini lives: AppFolder of the running program. Tests point it
    // at a throwaway folder.
    static void setFolder(const QString& folder);
    static QString folder();
    static QString path();
};

// The longest value a read answers: the INI service reads into 255 characters, one kept for the NUL.
inline constexpr int kIniValueMax = 254;

QString ReadLoginIni(const QString& section, const QString& key, const QString& def);
bool WriteLoginIni(const QString& section, const QString& key, const QString& value);
// The update stamps file named after the program ("dornsystem.ini"): empty text when missing or empty.
QString ReadProgramIni(const QString& section, const QString& key);
// "expexcel/setting.ini" below the program folder, for the bulk-registration workbook.
bool WriteImportSettingIni(const QString& section, const QString& key, const QString& value);

// A Login.ini switch: on when the value reads "YES" in any letter case.
bool IsSwitchOn(const QString& value);

// Generic INI access over a CP949 file, used by the three files above.
// A write answers false (and changes nothing) for a section, key or value that
// would break the line structure (a line break or NUL, "=" or "]" in a name).
QString ReadIniFile(const QString& file, const QString& section, const QString& key, const QString& def);
bool WriteIniFile(const QString& file, const QString& section, const QString& key, const QString& value);

// The data root that stands in for the system drive root, ending in "/".
QString SystemDriveRoot();

// Defaults of the Login.ini folders, below the data root.
QString DefaultBackupFolder(); // dornsystem/fileback
QString DefaultExcelFolder();  // dornsystem/excel
QString DefaultCmsProFolder(); // Program Files/RUZEraR2
// The central database server of the installation settings.
QString DefaultDatabaseServer();

// One Login.ini key of the session subsystem with the value used when it is missing or empty.
struct LoginIniKey
{
    const char16_t* section;
    const char16_t* key;
    const char16_t* fixedDefault = nullptr;
    QString (*computedDefault)() = nullptr;

    QString defaultValue() const;
};

namespace LoginIniKeys {
inline constexpr LoginIniKey FileBack{u"FILEFOLDER", u"FILEBACK", nullptr, &DefaultBackupFolder};
inline constexpr LoginIniKey Excel{u"FILEFOLDER", u"EXCEL", nullptr, &DefaultExcelFolder};
inline constexpr LoginIniKey CmsPro{u"FILEFOLDER", u"CMSPRO", nullptr, &DefaultCmsProFolder};
inline constexpr LoginIniKey FixingCol{u"PRGSTAT", u"FIXINGCOL", u"2"};
inline constexpr LoginIniKey CmsProOpen{u"PRGSTAT", u"CMSPROOPEN", u"YES"};
inline constexpr LoginIniKey AutoLogin{u"PRGSTAT", u"AUTOLOGIN", u"NO"};
inline constexpr LoginIniKey OpenFileMain{u"PRGSTAT", u"OPENFILEMAIN", u"NO"};
inline constexpr LoginIniKey AllPayMain{u"PRGSTAT", u"ALLPAYMAIN", u"YES"};
inline constexpr LoginIniKey MonthView{u"PRGSTAT", u"MONTHVIEW", u"YES"};
inline constexpr LoginIniKey DevidePay{u"PRGSTAT", u"DEVIDEPAY", u"YES"};
inline constexpr LoginIniKey ProgramStat{u"PRGSTAT", u"PROGRAMSTAT", u"실시"};
inline constexpr LoginIniKey DbConnIp{u"SYSTEM", u"DBCONNIP", nullptr, &DefaultDatabaseServer};
inline constexpr LoginIniKey View1{u"VIEW", u"V1", u"1/2/3/4/12/33/34/35/36"};

// The switches behind ProgramOptions(0 To 5), by element.
inline constexpr std::array<LoginIniKey, 6> ProgramOptionSwitches{CmsProOpen, AutoLogin, OpenFileMain,
                                                                  AllPayMain, MonthView, DevidePay};
} // namespace LoginIniKeys

// The key's value, or its default when missing or empty.
QString ReadLoginIni(const LoginIniKey& key);
bool WriteLoginIni(const LoginIniKey& key, const QString& value);

// Start-up: ExcelFolder, BackupFolder, CmsProFolder, FixedGridColumns and
// ProgramOptions(0 To 5) from Login.ini, each with its default.
void LoadLocalSettings(SessionState& session);

} // namespace velto::core
