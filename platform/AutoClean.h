#pragma once
// Scope guards for owned pointers: the list guard deletes every element of a
// list of owned pointers, the pointer guard one object, when the scope ends,
// unless the objects were released to the caller first.
#include <list>
#include <utility>

template <class T>
class CListAutoClean {
public:
    explicit CListAutoClean(std::list<T*>& list) : m_list(&list) {}
    ~CListAutoClean() { Clean(); }
    CListAutoClean(const CListAutoClean&) = delete;
    CListAutoClean& operator=(const CListAutoClean&) = delete;

    // The caller takes the elements over; the guard forgets them.
    void Release() { m_list = nullptr; }

    void Clean() {
        if (!m_list) return;
        for (T* p : *m_list) delete p;
        m_list->clear();
    }

private:
    std::list<T*>* m_list;
};

template <class T>
class CPtrAutoClean {
public:
    explicit CPtrAutoClean(T* p = nullptr) : m_p(p) {}
    ~CPtrAutoClean() { delete m_p; }
    CPtrAutoClean(const CPtrAutoClean&) = delete;
    CPtrAutoClean& operator=(const CPtrAutoClean&) = delete;

    T* Get() const { return m_p; }
    T* operator->() const { return m_p; }
    T* Release() { return std::exchange(m_p, nullptr); }
    void Reset(T* p = nullptr) {
        if (p != m_p) delete m_p;
        m_p = p;
    }

private:
    T* m_p;
};
