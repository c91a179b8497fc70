/*
 * Maps one ini entry to a list of fields and back, statelessly; field lists are measured against
 * the read buffer before anything is written.
 */
#include "platform/ini/ProfileUty.h"

#include "platform/ini/IniFile.h"
#include "platform/ini/SplitFields.h"
#include "platform/text/Cp932.h"

namespace ProfileUty {

int GetIniValues(const ProfileKey& key, QStringList& values, QString* whole)
{
    const QString value = ini::readValue(key.FileName, key.Section, key.Key);
    if (whole)
        *whole = value;
    return SplitComma(value, values);
}

bool PutIniValue(const ProfileKey& key, const QString& value)
{
    // Length goes unchecked here, so an oversized value is written but reads back cut.
    return ini::writeValue(key.FileName, key.Section, key.Key, value);
}

bool ValueFits(const QString& value)
{
    // Readers keep at most 254 bytes, quotes included: a 253-byte value ending in a blank is
    // stored as 255 and fails.
    return text::cp932Length(ini::storedValue(value)) < ini::kValueBufferSize;
}

bool FieldsFit(const QStringList& fields)
{
    return ValueFits(ini::joinFields(fields));
}

bool PutIniFields(const ProfileKey& key, const QStringList& fields)
{
    return FieldsFit(fields) && PutIniValue(key, ini::joinFields(fields));
}

int SplitComma(const QString& text, QStringList& values)
{
    return ini::splitFields(text, u',', values);
}

} // namespace ProfileUty
