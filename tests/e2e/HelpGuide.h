#pragma once

#include "UserSession.h"

namespace e2e {

// "Open usage guide" on a frame that shows photos opens the user's guide, the
// README.md beside the program (not the developers' build notes), in a
// reader whose text is the guide's; the reader closes again and the viewer
// reports no error. Under Wine no program claims ".md", so the reader is
// Notepad. Failures are the test's.
void CheckOpenUsageShowsTheUsersGuide(CUserSession& session);

}  // namespace e2e
