#pragma once

#include "foundation/EventListener.h"

#include <windows.h>

#include <functional>
#include <memory>
#include <utility>

namespace fvt {

// Calls a function on every event, whatever the sender and argument. The
// function must not outlive what it captures: its owner removes it or goes
// with the list.
class CFunctionListener : public CEventListener
{
public:
    explicit CFunctionListener(std::function<void()> handler) : m_handler(std::move(handler)) {}

    void OnEvent(void*, void*) override { m_handler(); }

private:
    std::function<void()> m_handler;
};

// Binds a control of the dialog to its field, has changed run after each
// value the control commits, and shows the field.
template <class TCtrl, class TRecord, class TAccessor>
void BindControl(TCtrl& ctrl, HWND window, TRecord* record, TAccessor accessor, std::function<void()> changed)
{
    ctrl.Bind(window, record, accessor);
    ctrl.m_changed.Add(std::make_shared<CFunctionListener>(std::move(changed)));
    ctrl.ShowValue();
}

// Makes a control's partner of the same field follow it: after `from` has
// committed a value, `to` shows the field (without telling its own
// listeners) and then `after` runs, which re-applies the dialog's rules and
// fires its change list.
template <class TFrom, class TTo>
void CoupleControls(TFrom& from, TTo& to, const std::function<void()>& after)
{
    from.m_changed.Add(std::make_shared<CFunctionListener>([&to, after] {
        to.ShowValue();
        after();
    }));
}

// Both ways: a combo box and its track bar, each showing what the other set.
template <class TFirst, class TSecond>
void CouplePair(TFirst& first, TSecond& second, const std::function<void()>& after)
{
    CoupleControls(first, second, after);
    CoupleControls(second, first, after);
}

}  // namespace fvt
