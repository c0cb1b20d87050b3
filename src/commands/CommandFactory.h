#pragma once

#include "uikit/Command.h"

#include <memory>

class CMsg;

// The slot factory of a command class whose constructor takes the message
// sink and then the given constant arguments.
template <class TCommand, auto... t_args>
std::shared_ptr<::CCommand> MakeSlotCommand(::CMsg* msg)
{
    return std::make_shared<TCommand>(msg, t_args...);
}
