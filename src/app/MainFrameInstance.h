#pragma once

namespace fvt {
class CMainFrame;
}

// The one frame of the process, set by its constructor; null before and
// after. For the frame's own parts in this folder: the commands and every
// library above reach the frame through IFrameCommandHost.
extern fvt::CMainFrame* g_mainFrame;
