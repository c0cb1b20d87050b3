#pragma once

#include "atl/AtlCom.h"
#include "atl/AtlComPtr.h"

#include <oleidl.h>

// The button mode of a key state: 0 none, 1 left, 2 right, 3 middle, 4 two
// or more of them.
int GetDragMode(DWORD keyState);

// The drop source of every drag out of the program: the drag goes on while
// the button that started it is held alone, drops when it is released, and
// is cancelled by Esc, by any other button, or at once when the drag did not
// start with the left or right button alone. OLE draws the cursors.
class CDropSourceDefaultBase : public ATL::CComObjectRootEx<ATL::CComMultiThreadModel>, public IDropSource
{
public:
    BEGIN_COM_MAP(CDropSourceDefaultBase)
    COM_INTERFACE_ENTRY(IDropSource)
    END_COM_MAP()

    virtual ~CDropSourceDefaultBase() = default;

    // One reference for the caller, start mode 0; IDS_FAILED_CREATE_COM_OBJECT
    // on failure.
    static void CreateInstance(ATL::CComPtr<CDropSourceDefaultBase>& source);

    void SetStartMode(DWORD keyState) { m_startMode = GetDragMode(keyState); }

    STDMETHOD(QueryContinueDrag)(BOOL escapePressed, DWORD keyState) override;
    STDMETHOD(GiveFeedback)(DWORD effect) override;

private:
    int m_startMode = 0;
};
