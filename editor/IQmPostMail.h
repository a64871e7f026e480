#pragma once
// The host's notification mail, as the edit view reads it: an integer
// parameter (for the group tree, the identifier of a node) and an object
// parameter (for a property change, the object that changed; only tested
// for null). How a host builds its mails is its own business.
#include <cstdint>

class IQmPostMail {
public:
    virtual ~IQmPostMail() = default;
    // Pointer-sized; readers use the low 32 bits as a signed integer.
    virtual std::intptr_t GetIntegerParameter() const = 0;
    virtual void* GetObjectParameter() const = 0;
};
