#pragma once

class CSetting;

// The current root settings. The run function publishes the one it owns for
// its lifetime; tests publish their own. User-interface thread only.

// The published settings; IDS_INTERNAL_ERROR (internal error) while none is.
CSetting& GetCurrentSetting();
bool HasCurrentSetting();

// Publishes the settings while it lives, then puts back what was published
// before.
class CCurrentSettingScope
{
public:
    explicit CCurrentSettingScope(CSetting& setting);
    ~CCurrentSettingScope();
    CCurrentSettingScope(const CCurrentSettingScope&) = delete;
    CCurrentSettingScope& operator=(const CCurrentSettingScope&) = delete;

private:
    CSetting* m_previous;
};
