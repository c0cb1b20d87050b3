#pragma once

#include "uikit/menus/Command.h"

#include <windows.h>

#include <memory>

class CMsg;

namespace fvt {

// The factory of a table slot whose command is built with fixed arguments.
template <class T, auto... Args>
std::shared_ptr<::CCommand> MakeSlotCommand(::CMsg* msg)
{
    return std::make_shared<T>(msg, Args...);
}

// The position of id in a numbered range of count ids from first; an id
// outside is an internal error (the table routes only its own ids).
size_t GetRangeIndex(UINT id, UINT first, size_t count);

}  // namespace fvt
