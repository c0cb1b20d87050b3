#pragma once

// Which tip the loading dialog shows next: a random one at start, then the
// following ones in id order, wrapping. Reachable through Get() while it lives.
class CTipSelector
{
public:
    // Chooses the first tip of the given count (at least one) at random.
    explicit CTipSelector(int tipCount);
    ~CTipSelector();
    CTipSelector(const CTipSelector&) = delete;
    CTipSelector& operator=(const CTipSelector&) = delete;

    // Null while none lives.
    static CTipSelector* Get();

    // The position (from 0) of the tip to show now; the next call gives the
    // following one.
    int Next();
    int Current() const { return m_current; }
    void SetCurrent(int current) { m_current = current; }

private:
    int m_first = 0;
    int m_last;
    int m_current;
};
