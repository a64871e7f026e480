#pragma once
// The host's error services, which a failed save is reported through: four
// roles, each a small interface, made by the service object a host
// registers (IErrorServices::Install). A role that cannot be made is a null
// result; the report then goes on as far as it can without it.
//
//   context     the errors the host has recorded so far; cleared once read
//   display     shows a collection of errors (first or second collection)
//   list        walks recorded errors and reads each one as an item
//   item        one error: code, source position, a numeric attribute
//
// Without a registered host the library's own services are used
// (CDefaultErrorServices): nothing recorded, and a display that shows each
// error's code, its message from the error information file and its
// position in a message box.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Types.h"

// One error as the host keeps it.
struct CHostError {
    LONG code = 0;
    std::u16string position;
    LONG attribute = 0;
};
// What a context recorded: no value at all (nothing was ever recorded) or
// a set of errors, possibly empty.
using CRecordedErrors = std::optional<std::vector<CHostError>>;

class IErrorItem {
public:
    virtual ~IErrorItem() = default;
    virtual void SetCode(LONG code) = 0;
    virtual LONG GetCode() const = 0;
    virtual void SetPosition(const std::u16string& position) = 0;
    virtual std::u16string GetPosition() const = 0;
    virtual void SetAttribute(LONG value) = 0;
    virtual LONG GetAttribute() const = 0;
};

class IErrorCollection {
public:
    virtual ~IErrorCollection() = default;
    virtual void Clear() = 0;
    virtual void Add(const IErrorItem& item) = 0;
    virtual void SetStyle(LONG style) = 0;
    // The recorded errors handed over as they are.
    virtual void SetRecorded(const CRecordedErrors& errors) = 0;
};

class IErrorDisplay {
public:
    virtual ~IErrorDisplay() = default;
    // The collection to fill; null when the display has none there. The
    // display keeps ownership.
    virtual IErrorCollection* GetCollection() = 0;
    virtual IErrorCollection* GetSecondCollection() = 0;
    virtual void Show() = 0;
};

class IErrorContext {
public:
    virtual ~IErrorContext() = default;
    virtual CRecordedErrors GetRecorded() const = 0;
    virtual void Clear() = 0;
};

class IErrorList {
public:
    virtual ~IErrorList() = default;
    // False when the list cannot take these errors.
    virtual bool Attach(const CRecordedErrors& errors) = 0;
    virtual size_t GetCount() const = 0;
    // The error at index as an item; null outside the list.
    virtual std::unique_ptr<IErrorItem> GetItem(size_t index) const = 0;
};

class IErrorServices {
public:
    virtual ~IErrorServices() = default;
    virtual std::unique_ptr<IErrorContext> CreateContext() = 0;
    virtual std::unique_ptr<IErrorDisplay> CreateDisplay() = 0;
    virtual std::unique_ptr<IErrorList> CreateList() = 0;
    virtual std::unique_ptr<IErrorItem> CreateItem() = 0;

    // The registered services, or the library's own.
    static IErrorServices& Current();
    // Registers services (not owned; they must outlive their use) and
    // returns those registered before; null goes back to the library's own.
    static IErrorServices* Install(IErrorServices* services);
};
