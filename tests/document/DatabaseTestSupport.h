#pragma once

#include "document/Database.h"

#include <memory>
#include <string>
#include <utility>

namespace database_test {

// Little-endian pieces of a "db.dat" file.
inline std::string U16(UINT32 v)
{
    return {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8 & 0xFF)};
}

inline std::string U32(UINT32 v)
{
    return U16(v & 0xFFFF) + U16(v >> 16);
}

inline std::string U64(UINT64 v)
{
    return U32(static_cast<UINT32>(v)) + U32(static_cast<UINT32>(v >> 32));
}

inline std::string Header(UINT32 count, UINT32 version = 0x01000000)
{
    return "fotiva_db" + U32(version) + U16(0x8000) + U32(count);
}

// A record of the database as the loader would make it for a file.
inline fvt::CDataPtr Record(INT64 size, std::string key, INT32 orientation = 1)
{
    auto record = std::make_shared<fvt::CData>();
    record->m_size = size;
    record->m_key = std::move(key);
    record->m_orientation = orientation;
    return record;
}

}  // namespace database_test
