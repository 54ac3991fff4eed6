#pragma once

#include <QString>

namespace velto::session {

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

QString ReadLoginIni(const QString& section, const QString& key, const QString& def);
bool WriteLoginIni(const QString& section, const QString& key, const QString& value);
// The update stamps file named after the program ("dornsystem.ini"): empty text when missing or empty.
QString ReadProgramIni(const QString& section, const QString& key);
// "expexcel/setting.ini" below the program folder, for the bulk-registration workbook.
bool WriteImportSettingIni(const QString& section, const QString& key, const QString& value);

// A Login.ini switch: on when the value reads "YES" in any letter case.
bool IsSwitchOn(const QString& value);

// Generic INI access over a CP949 file, used by the three files above.
QString ReadIniFile(const QString& file, const QString& section, const QString& key, const QString& def);
bool WriteIniFile(const QString& file, const QString& section, const QString& key, const QString& value);

// The data root that stands in for the system drive root, ending in "/".
QString SystemDriveRoot();

} // namespace velto::session
