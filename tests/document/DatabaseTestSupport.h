#pragma once

#include "document/Database.h"

#include <memory>
#include <string>
#include <utility>

namespace database_test {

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
