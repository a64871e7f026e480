/*
 * Keeps a registry of run-time class descriptions, which registrar objects fill and lookups by
 * name search under a lock. Type tests do not use the registry: they follow the base-class
 * pointers from an object's own description.
 */
#include "platform/CObject.h"

#include <cstring>
#include <mutex>

namespace {

struct Registry {
    std::mutex mutex;
    std::vector<const CRuntimeClass*> classes;
};

// Built on first use, because registrars in other source files may run before this file's own
// statics are initialised.
Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

// The null base ends the walk in IsDerivedFrom, and the null factory makes CreateObject return
// null.
const CRuntimeClass CObject::classCObject = {"CObject", static_cast<int>(sizeof(CObject)), 0xFFFF,
                                             nullptr, nullptr};

const CRuntimeClass* CObject::GetRuntimeClass() const { return &classCObject; }

bool CObject::IsKindOf(const CRuntimeClass* cls) const {
    return GetRuntimeClass()->IsDerivedFrom(cls);
}

CObject* CRuntimeClass::CreateObject() const {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

// Compares addresses, not names. A class counts as derived from itself, and a null base gives
// false.
bool CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const {
    for (const CRuntimeClass* c = this; c; c = c->m_pBaseClass) {
        if (c == base) return true;
    }
    return false;
}

CRuntimeClassRegistrar::CRuntimeClassRegistrar(const CRuntimeClass* cls) {
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // Only the pointer is kept, so the description must outlive its use through the registry.
    r.classes.push_back(cls);
}

const CRuntimeClass* CRuntimeClass::FromName(const char* name) {
    if (!name) return nullptr;
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    // If two classes share a name, the one registered first is found.
    for (const CRuntimeClass* c : r.classes) {
        if (std::strcmp(c->m_lpszClassName, name) == 0) return c;
    }
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(const char* name) {
    const CRuntimeClass* c = FromName(name);
    // FromName has released the lock by now, so a constructor run by the factory may use the
    // registry itself.
    return c ? c->CreateObject() : nullptr;
}

std::vector<std::string> CRuntimeClass::RegisteredNames() {
    Registry& r = GetRegistry();
    std::lock_guard<std::mutex> lock(r.mutex);
    std::vector<std::string> names;
    for (const CRuntimeClass* c : r.classes) names.emplace_back(c->m_lpszClassName);
    return names;
}
