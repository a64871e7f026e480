#pragma once
// The installed implementation of a service interface, or a fallback when
// none is installed. Install swaps in a service the caller keeps alive and
// returns the one before (null for the fallback).
#include <atomic>

template <class Service>
class CServiceSlot {
public:
    Service& Get(Service& fallback) const {
        Service* s = m_installed.load();
        return s ? *s : fallback;
    }
    Service* Install(Service* service) { return m_installed.exchange(service); }

private:
    std::atomic<Service*> m_installed{nullptr};
};
