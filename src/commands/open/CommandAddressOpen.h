#pragma once

#include "commands/open/CommandOpen.h"

#include <string>

namespace fvt {

// Built by the address bar for one confirmed path text: a folder or an
// archive opens as the location, any other path its folder with the named
// file focused. Runs through the plain command entry.
class CCommandAddressOpen : public CCommandOpen
{
public:
    using CCommandOpen::CCommandOpen;

    // An empty text opens nothing.
    void ExecImpl(bool doIt) override;

    std::wstring m_text;
};

}  // namespace fvt
