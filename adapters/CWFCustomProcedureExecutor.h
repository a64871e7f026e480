#pragma once
// Runs procedures exported by plug-in libraries. The procedure table
// "ProductLine/WFStationBody.json" (relative to the current folder) maps a
// name, or a station identifier + "_" + name, to a library ("BodyName") and
// the function it exports ("ProcedureName"); the interface of the function
// is adapters/WFProcedureInterface.h.
//
// Libraries are found as follows: a "BodyName" with a folder in it ("/",
// or "\" which is read as "/") is loaded as written, a relative one against
// the current folder. A bare file name is first looked for in the plug-in
// folder, the setting WFDESIGNER_PLUGIN_DIR or, without it, the folder the
// core library was loaded from (where the bundled plug-ins are built and
// installed); when it is not there, the loader's own search path is used.
#include <string>

#include "foundation/CJsonObject.h"
#include "model/CGeneralObject.h"

class CWFCustomProcedureExecutor {
public:
    CWFCustomProcedureExecutor() = default;

    // Loads the procedure table; a missing or unreadable file leaves the
    // table as it was (empty after construction).
    void CreateFromFile();

    // 0 the procedure ran and returned a non-negative result; 1 no procedure
    // is configured for the name; kGenericFailure the library cannot be
    // loaded or lacks the function; a negative result of the procedure as
    // it is; kJsonMemberWrongType the table entry is not an object.
    LONG Execute(const std::u16string& name, CGeneralObject* element, CJsonObject& args);

    const CJsonObject& GetTable() const { return m_table; }
    // Why the last library or function could not be found (the loader's
    // text); empty after a call that found both.
    const std::string& GetLastLoadError() const { return m_lastLoadError; }

    // The folder bare library names are looked for in first.
    static std::string GetPluginFolder();
    // What is handed to the loader for a "BodyName".
    static std::string ResolveBodyName(const std::u16string& body);

private:
    LONG Run(const std::u16string& name, CGeneralObject* element, CJsonObject& args);

    CJsonObject m_table;
    std::string m_lastLoadError;
};
