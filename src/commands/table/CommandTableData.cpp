#include "commands/table/CommandTable.h"

#include "commands/table/CommandRegistry.h"
#include "resources/CommandIds.h"
#include "resources/strings/foundation.h"

// The build lists every command file once (CommandFiles.inc); a listed file
// without its Register function fails to link.
#define FOTIVA_COMMAND_FILE(stem) void Register##stem(CCommandRegistry& registry);
namespace fvt {
#include "CommandFiles.inc"
}  // namespace fvt
#undef FOTIVA_COMMAND_FILE

namespace fvt {

void RegisterProgramCommands(CCommandRegistry& registry)
{
#define FOTIVA_COMMAND_FILE(stem) Register##stem(registry);
#include "CommandFiles.inc"
#undef FOTIVA_COMMAND_FILE
    // Nothing runs this slot.
    registry.Slot(kUnusedSlot, 0, nullptr);
    registry.Address(ID_OPEN_HOMEPAGE, kOpenUrlSlot, IDS_HOMEPAGE_ADDRESS);
    registry.Address(ID_OPEN_USAGE, kOpenUrlSlot, IDS_USAGE_ADDRESS);
    registry.FrameIds({ID_VIEW_INFO, ID_VIEW_SCROLL_BAR, ID_TOPMOST, ID_FULLSCREEN, ID_KEEP_SEARCH_TEXT,
                       ID_REGEX_SEARCH, ID_APP_ABOUT, ID_APP_EXIT});
}

}  // namespace fvt

const CommandTableLayout& GetProgramCommandTable()
{
    static const CommandTableLayout layout = [] {
        CCommandRegistry registry;
        fvt::RegisterProgramCommands(registry);
        return registry.TakeLayout();
    }();
    return layout;
}
