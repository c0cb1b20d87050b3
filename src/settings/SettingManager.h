#pragma once

#include "foundation/EventListener.h"

#include <string>

namespace fvt {

class CArchiverFactories;

// The one change notifier of the settings: code that changes settings fires
// the list that matches the change; firing all announces that the settings
// as a whole were applied. The start-up routine owns the one instance, which
// is reachable through Get while it lives.
class CSettingManager
{
public:
    CSettingManager();
    virtual ~CSettingManager();
    CSettingManager(const CSettingManager&) = delete;
    CSettingManager& operator=(const CSettingManager&) = delete;

    // Null before construction and after destruction.
    static CSettingManager* Get();

    // The five lists in order, each through its virtual operation, so that a
    // subclass that replaces one changes this too.
    virtual void FireAll(void* argument);
    // The main view's context menu.
    virtual void FireList1(void* argument);
    // The Layout values ShowInfo and ShowScrollBar.
    virtual void FireLayoutChanged(void* argument);
    // The image filters.
    virtual void FireFilterChanged(void* argument);
    // The file filters of the Search settings.
    virtual void FireFileFilterChanged(void* argument);
    // The loupe.
    virtual void FireLoupeChanged(void* argument);

    // Replaces the factory list whole (link, zip, the 7-Zip formats, folders)
    // under the process-wide lock. A failure leaves the factories added so
    // far and propagates.
    void RebuildArchiverFactories(CArchiverFactories& factories, const std::wstring& specialFnameFirst);

    CEventListenerList m_list1;
    CEventListenerList m_layoutListeners;
    CEventListenerList m_filterListeners;
    CEventListenerList m_fileFilterListeners;
    CEventListenerList m_loupeListeners;
};

}  // namespace fvt
