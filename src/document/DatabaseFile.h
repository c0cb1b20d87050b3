#pragma once

#include "document/Database.h"
#include "document/Serializer.h"

namespace fvt {

// "db.dat": magic "fotiva_db", version, tag 0x8000, a count and one slot per
// record (tag 0x8001, size, key, orientation; tag 0 an empty slot).
class CSerializer : public CSerializerBase
{
public:
    explicit CSerializer(CDatabase& database) : m_database(database) {}

    std::string GetMagic() const override;
    // Replaces the table with the file's records; on any error the table is
    // emptied and the error thrown (IDS_FILE_TOO_LARGE to IDS_UNKNOWN_CLASS_ID
    // for the format).
    void Load(const std::wstring& path) override;
    // Writes the path itself, created or truncated.
    void Save(const std::wstring& path) override;

private:
    CDataList ReadTable(const std::wstring& path);

    CDatabase& m_database;
};

}  // namespace fvt
