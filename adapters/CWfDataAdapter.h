#pragma once
// The interface between a process container and the stored workflow
// document, as the edit view holds it: validate and save the container's
// workflow into a JSON object, load one from a file or a text. Every
// operation returns 0 or a negative result code (foundation/ErrorCodes.h).
#include <string>

#include "foundation/CJsonObject.h"
#include "platform/Types.h"

class CWfDataAdapter {
public:
    CWfDataAdapter() = default;
    CWfDataAdapter(const CWfDataAdapter&) = default;
    CWfDataAdapter& operator=(const CWfDataAdapter&) = default;
    virtual ~CWfDataAdapter() = default;

    virtual LONG ValidateWF(CJsonObject& result) = 0;
    virtual LONG SaveWF(CJsonObject& result) = 0;
    virtual LONG LoadWFFromFile(const std::u16string& path, CJsonObject& result) = 0;
    virtual LONG LoadWFFromString(const std::u16string& text, CJsonObject& result) = 0;
};
