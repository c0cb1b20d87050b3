#pragma once

#include "document/Navi.h"
#include "foundation/EventListener.h"

#include <algorithm>
#include <cstddef>
#include <deque>
#include <memory>

namespace fvt {

// The records visited, newest first, with a cursor on the current one.
// OnChanged follows every operation that was given a record (or needs
// none), also when nothing changed.
template <class T, size_t t_max>
class CNaviHistoryImpl
{
public:
    using Ptr = std::shared_ptr<T>;

    virtual ~CNaviHistoryImpl() = default;

    // Re-visiting the current record refreshes it in place; a new record
    // drops the forward part and becomes the newest.
    void Push(const Ptr& record)
    {
        if (!record)
            return;
        if (m_cursor < m_records.size() && *m_records[m_cursor] == *record) {
            m_records[m_cursor]->Assign(*record);
        } else {
            m_records.erase(m_records.begin(),
                            m_records.begin() + static_cast<std::ptrdiff_t>(std::min(m_cursor, m_records.size())));
            m_cursor = 0;
            m_records.push_front(record);
            if (m_records.size() > m_max)
                m_records.resize(m_max);
        }
        OnChanged();
    }

    // The current record takes the contents; without one the record is pushed.
    void Replace(const Ptr& record)
    {
        if (!record)
            return;
        if (m_cursor >= m_records.size()) {
            Push(record);
            return;
        }
        m_records[m_cursor]->Assign(*record);
        OnChanged();
    }

    void Back()
    {
        if (!m_records.empty() && m_cursor < m_records.size() - 1)
            ++m_cursor;
        OnChanged();
    }

    void Forward()
    {
        if (m_cursor > 0)
            --m_cursor;
        OnChanged();
    }

    void Clear()
    {
        if (!m_records.empty()) {
            m_records.clear();
            m_cursor = 0;
        }
        OnChanged();
    }

    // Takes the maximum; when the cursor lies beyond it, the history empties.
    void SetMax(size_t max)
    {
        m_max = max;
        if (m_records.size() > m_max) {
            if (m_cursor >= m_max) {
                m_records.clear();
                m_cursor = 0;
            } else {
                m_records.resize(m_max);
            }
        }
        OnChanged();
    }

    // Throws std::out_of_range when there is no record at the cursor.
    const Ptr& Current() const { return m_records.at(m_cursor); }
    const Ptr& At(size_t index) const { return m_records.at(index); }

    size_t GetCount() const { return m_records.size(); }
    size_t GetCursor() const { return m_cursor; }
    size_t GetMax() const { return m_max; }
    bool CanBack() const { return !m_records.empty() && m_cursor < m_records.size() - 1; }
    bool CanForward() const { return m_cursor > 0; }

protected:
    virtual void OnChanged() {}

private:
    std::deque<Ptr> m_records;  // index 0 the newest
    size_t m_max = t_max;
    size_t m_cursor = 0;
};

// The history of the back and forward commands. Its listeners hear of every
// change, with the history as sender and no argument.
class CNaviHistory : public CNaviHistoryImpl<CNavi, 20>
{
public:
    // The maximum once the main frame is up.
    static constexpr size_t kFrameMax = 51;

    void SetMax() { CNaviHistoryImpl::SetMax(kFrameMax); }

    CEventListenerList m_listeners;

protected:
    void OnChanged() override { m_listeners.Fire(this, nullptr); }
};

// The process-wide history.
CNaviHistory& GetNaviHistory();

}  // namespace fvt
