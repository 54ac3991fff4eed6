#pragma once

#include <QString>
#include <QVariant>

namespace velto::platform {
class UserSettings;
} // namespace velto::platform

namespace velto::core {

class AppContext;
struct SessionState;

// The registry as this program uses it, kept in the per-user settings store
// (platform::UserSettings): the per-user area of the program, the keys written
// for outside programs, and a stand-in for the machine key that tells the
// installed browser's version. Machine keys live in the same store below
// "HKEY_LOCAL_MACHINE\"; user keys keep their own path.

enum class RegRoot { CurrentUser, LocalMachine };

// Value types, numbered as the registry numbers them.
enum class RegType : int { None = 0, Sz = 1, Binary = 3, Dword = 4 };

// Result codes, as the registry answers them.
inline constexpr long kRegSuccess = 0;
inline constexpr long kRegFileNotFound = 2;
inline constexpr long kRegInvalidHandle = 6;
inline constexpr long kRegWriteFault = 29;

// An open key of a store. A default-constructed key is closed.
struct RegKey
{
    QString path; // key path in the store
    bool open = false;
    platform::UserSettings* store = nullptr;
};

// Opens a key of the store that exists; kRegFileNotFound when it does not.
long RegOpenExistingKey(platform::UserSettings& store, RegRoot root, const QString& subkey, RegKey& key);
// Opens a key of the store, creating it (and the keys above it) when missing.
long RegCreateKey(platform::UserSettings& store, RegRoot root, const QString& subkey, RegKey& key);
void RegCloseKey(RegKey& key);

// Writes a REG_SZ text (stored with its terminating NUL, as the registry keeps
// it) or a REG_DWORD number into an open key; any other type writes nothing and answers 0.
long SetRegValue(const RegKey& key, const QString& name, RegType type, const QVariant& value);
// Reads a REG_SZ (as stored, terminating NUL included) or a REG_DWORD (as
// decimal text) value of an open key: 0 on success, kRegFileNotFound when the
// value cannot be read, -1 for any other value type; on failure value is empty.
long QueryRegValue(const RegKey& key, const QString& name, QString& value);

// Writes into an existing key only; a missing key gets nothing and nothing is reported.
void WriteRegistryValue(platform::UserSettings& store, RegRoot root, const QString& subkey, const QString& name,
                        const QVariant& value, RegType type);
// The cleaned value, or empty text when the key or the value is missing.
QString ReadRegistryValue(platform::UserSettings& store, RegRoot root, const QString& subkey, const QString& name);

// The embedded browser's emulation level for "dornsystem.exe", written once per
// user. When the installed version cannot be read, nothing is written and start-up goes on.
void SetBrowserEmulation(AppContext& context);
// The keys KFTC's client program reads: its work folder and the institution
// code of the signed-in head office. Branch and agency logins leave them as they were.
void WriteCmsProRegistry(AppContext& context);

// One value of the per-user settings area, by application, section and key,
// with the value it reads as when missing.
struct UserSettingKey
{
    const char16_t* app;
    const char16_t* section;
    const char16_t* key;
    const char16_t* fixedDefault = nullptr;
};

// Every value the program keeps in the per-user settings area; no
// application, section and key names stand anywhere else.
namespace UserSettingKeys {
// The notice the user chose not to see again ("0": none).
inline constexpr UserSettingKey BoardKey{u"VeltoCMS", u"Settings", u"boardkey", u"0"};
// The main window's placement: "2" when maximised, else "0"; the normal-state rectangle in twips.
inline constexpr UserSettingKey MainMaximized{u"VeltoCMS", u"Settings", u"MeMax"};
inline constexpr UserSettingKey MainLeft{u"VeltoCMS", u"Settings", u"MainLeft"};
inline constexpr UserSettingKey MainTop{u"VeltoCMS", u"Settings", u"MainTop"};
inline constexpr UserSettingKey MainWidth{u"VeltoCMS", u"Settings", u"MainWidth"};
inline constexpr UserSettingKey MainHeight{u"VeltoCMS", u"Settings", u"MainHeight"};
// The member search's saved list positions: the key is this name followed by the list's number.
inline constexpr UserSettingKey SearchComboKey{u"VeltoCMS", u"Settings", u"ComboKey", u"0"};
// The removal screens' saved list positions, shared by both: this name followed by the list's number.
inline constexpr UserSettingKey RemovalComboKey{u"VeltoCMS", u"Settings", u"ComboKeyExt", u"0"};
// The bulk-change screen's saved list positions: this name followed by the list's number.
inline constexpr UserSettingKey BulkChangeComboKey{u"VeltoCMS", u"Settings", u"ComboKey9", u"0"};
// The send screens' placement, in twips, and their window state ("2" maximised, else "0").
inline constexpr UserSettingKey SendLeft{u"VeltoCMS", u"Settings2", u"MainLeft", u"1000"};
inline constexpr UserSettingKey SendTop{u"VeltoCMS", u"Settings2", u"MainTop", u"1000"};
inline constexpr UserSettingKey SendWidth{u"VeltoCMS", u"Settings2", u"MainWidth", u"6500"};
inline constexpr UserSettingKey SendHeight{u"VeltoCMS", u"Settings2", u"MainHeight", u"6500"};
inline constexpr UserSettingKey SendWindowState{u"VeltoCMS", u"Settings2", u"MeMax", u"0"};
// The login id of the last successful sign-in.
inline constexpr UserSettingKey rememberedLoginId{u"dornsystem", u"saveid", u"id"};
} // namespace UserSettingKeys

QString GetUserSetting(const platform::UserSettings& store, const UserSettingKey& key);
bool SaveUserSetting(platform::UserSettings& store, const UserSettingKey& key, const QString& value);

// The login id of the last successful sign-in, in a file readable only by the
// user. A value that cannot be read (the file unreadable or not the user's own) counts as none.
bool saveRememberedLoginId(platform::UserSettings& store, const QString& loginId);
QString rememberedLoginId(const platform::UserSettings& store);

} // namespace velto::core
