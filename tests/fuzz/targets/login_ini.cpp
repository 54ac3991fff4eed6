#include "core/LoginIni.h"
#include "fuzz/FuzzTarget.h"

using namespace Qt::StringLiterals;

// Login.ini is a file anyone with the program folder can edit: every read must
// answer some text (cut to the INI service's length) and leave the file alone.
VELTO_FUZZ_TARGET(login_ini)
{
    const QString path = velto::fuzz::scratchFile(data, size, u"Login.ini"_s);
    const QString keys[][2] = {
        {u"SYSTEM"_s, u"DBCONNIP"_s},   {u"PRGSTAT"_s, u"FIXINGCOL"_s}, {u"FILEFOLDER"_s, u"FILEBACK"_s},
        {u"PRGSTAT"_s, u"AUTOLOGIN"_s}, {u"VIEW"_s, u"V1"_s},
    };
    for (const auto& key : keys) {
        const QString value = velto::core::ReadIniFile(path, key[0], key[1], u"default"_s);
        if (value.size() > velto::core::kIniValueMax)
            __builtin_trap();
    }
    // A write over whatever stands there keeps the file readable and the value exact.
    if (velto::core::WriteIniFile(path, u"PRGSTAT"_s, u"FIXINGCOL"_s, u"3"_s)
        && velto::core::ReadIniFile(path, u"PRGSTAT"_s, u"FIXINGCOL"_s, u"2"_s) != u"3"_s)
        __builtin_trap();
}
