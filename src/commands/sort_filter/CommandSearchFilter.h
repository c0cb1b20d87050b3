#pragma once

#include "commands/table/ProgramCommand.h"

#include <string>

namespace fvt {

// Filters the shown location by a typed text without listing it again.
// Built by the address bar's search box for each search it starts.
class CCommandSearchFilter : public CCommand
{
public:
    using CCommand::CCommand;

    // IDS_NO_LAYOUT when nothing is shown. An empty text removes the filter;
    // the first filter, or one asked to be pushed, becomes a new history
    // record, any other refines the current one.
    void ExecImpl(bool doIt) override;

    void* m_source = nullptr;  // the origin of the change event; not owned
    std::wstring m_text;
    bool m_push = false;
};

}  // namespace fvt
