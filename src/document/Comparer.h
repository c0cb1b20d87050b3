#pragma once

#include "foundation/Terminable.h"

#include <memory>
#include <utility>
#include <vector>

// Orders of two values as an int: negative when the left goes first, 0 when
// they are equal, positive when the right goes first.
template <class T>
class CComparer
{
public:
    virtual ~CComparer() = default;
    virtual int Compare(T left, T right) const = 0;
};

// One plain function as a comparer.
template <class T>
class CSimpleComparer : public CComparer<T>
{
public:
    using Function = int (*)(T, T);

    explicit CSimpleComparer(Function function) : m_function(function) {}
    int Compare(T left, T right) const override { return m_function(left, right); }

private:
    Function m_function;
};

// A chain of keys asked in turn until one decides. Keys are shared, so
// copying the comparer (a sort takes it by value) copies no key object.
template <class T>
class CCompositeComparer : public CComparer<T>
{
public:
    struct Key
    {
        std::shared_ptr<const CComparer<T>> m_comparer;
        bool m_reverse = false;
    };

    void AddKey(std::shared_ptr<const CComparer<T>> comparer, bool reverse)
    {
        m_keys.push_back(Key{std::move(comparer), reverse});
    }
    size_t GetKeyCount() const { return m_keys.size(); }

    int Compare(T left, T right) const override
    {
        for (const Key& key : m_keys) {
            const int result = key.m_comparer->Compare(left, right);
            if (result != 0)
                return key.m_reverse ? -result : result;
        }
        return 0;
    }

    // As a predicate of the standard algorithms.
    bool operator()(T left, T right) const { return Compare(left, right) < 0; }

private:
    std::vector<Key> m_keys;
};

// Asks its canceller before every comparison and throws "Terminated by
// user", so that a long sort stops within one comparison of the request.
template <class T>
class CTerminableComparer : public CCompositeComparer<T>, public CCanTerminate
{
public:
    int Compare(T left, T right) const override
    {
        CheckTerminated();
        return CCompositeComparer<T>::Compare(left, right);
    }
};
