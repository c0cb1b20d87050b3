/*
 * Loads a file through the given serializer; an absent file counts as success, and a
 * my::CException becomes the user's decision.
 */
#include "app/CommandLoadConfig.h"

#include "document/Serializer.h"
#include "uikit/messages/Msg.h"

#include <shlwapi.h>

bool CCommandLoadConfig::Load()
{
    if (!::PathFileExistsW(m_path.c_str()))
        return true;
    try {
        m_loader.Load(m_path);
    } catch (const my::CException& e) {
        return m_msg->ConfirmContinueAfterConfigError(m_path, e);
    }
    return true;
}
