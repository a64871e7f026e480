// wfdesigner sheet ROUTE -o OUT [--format pdf|html|csv|md] [--catalogue-dir DIR]:
// the route sheet for the shop floor (editor/CWfRouteSheet.h): operations
// in product-line order with their steps, stations and extended rows. The
// format is OUT's ending unless --format names it. PDF and HTML carry the
// picture of the whole route; the PDF is drawn on A4 pages through the
// printing binding. A route that breaks the rules still gets its sheet,
// which says so; the command then tells the failure too and still exits 0.
// Bad input (a route that cannot be read, an unknown format, an output that
// cannot be written) is a coded failure with exit status 1, as for check.
#include <cstdio>
#include <memory>
#include <string>

#include "CSheetFile.h"
#include "CatalogueFolder.h"
#include "Command.h"
#include "FailureText.h"
#include "PrintableText.h"
#include "adapters/C3DWfDataAdapter.h"
#include "editor/CWfRouteSheet.h"
#include "foundation/CJsonObject.h"
#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "foundation/FailureCode.h"
#include "model/CDrawProcess.h"
#include "platform/CString.h"

namespace {

using Format = CSheetFile::Format;

struct SheetOptions {
    std::string route;
    std::string out;
    std::string format;
    std::string catalogueDir;
};

int RunSheet(const SheetOptions& options) {
    const Format format = options.format.empty() ? CSheetFile::FormatOfPath(options.out)
                                                 : CSheetFile::FormatOfName(options.format);
    if (format == Format::Unknown) {
        wfcli::ReportFailure(wf::kSheetUnknownFormat,
                             options.format.empty() ? "the output's name ends in no known format"
                                                    : "--format " + options.format);
        return 1;
    }
    CDrawProcess process;
    {
        CJsonObject document;
        C3DWfDataAdapter adapter(&process);
        // The formats with a picture load the nodes' pictures too; the
        // others let the records take the document's values.
        const HRESULT code = wf::CodeOf([&]() -> HRESULT {
            if (CSheetFile::HasPicture(format)) return adapter.LoadWFFromFile(platform::FromUtf8(options.route), document);
            document.CreateFromFile(platform::FromUtf8(options.route));
            return adapter.LoadWFTakingFrom(document);
        });
        if (code != 0) {
            wfcli::ReportFailure(code, {}, options.route);
            return 1;
        }
    }
    CWfSheetCatalogue catalogue;
    const wfcli::CatalogueRead read =
        wfcli::WithCatalogue(options.catalogueDir, "using the built-in items",
                             [&](CWFStationItemHelper& c) { catalogue = CWfRouteSheet::ReadCatalogue(c); });
    if (read.failure != S_OK) {
        wfcli::ReportFailure(read.failure, read.detail);
        return 1;
    }
    CWfRouteSheet sheet = CWfRouteSheet::Build(process, catalogue);
    sheet.m_routeName = platform::FromUtf8(options.route);
    sheet.m_date = CWfRouteSheet::Today();

    int pages = 0;
    const std::string error = CSheetFile::Write(format, sheet, process, options.out, &pages);
    if (!error.empty()) {
        wfcli::ReportFailure(wf::kJsonFileWrite, error, options.out);
        return 1;
    }
    size_t steps = 0;
    for (const CWfSheetOperation& op : sheet.m_operations) steps += op.steps.size();
    std::printf("%s: %zu operations, %zu steps", wfcli::PrintableText(platform::FromUtf8(options.out)).c_str(),
                sheet.m_operations.size(), steps);
    if (pages) std::printf(", %d pages", pages);
    if (!sheet.m_unreached.empty()) std::printf(", %zu nodes not reached", sheet.m_unreached.size());
    std::printf("\n");
    if (sheet.m_code != 0) {
        std::printf("the route does not pass the check: 0x%08x %s\n",
                    static_cast<unsigned>(sheet.m_code),
                    wfcli::PrintableText(sheet.m_message).c_str());
    }
    return 0;
}

const wfcli::CommandRegistrar kRegistrar(55, [](CLI::App& app) {
    auto* cmd = app.add_subcommand(
        "sheet", "Write the route sheet: operations in product-line order with their steps");
    auto options = std::make_shared<SheetOptions>();
    wfcli::AddRouteArgument(*cmd, options->route);
    cmd->add_option("-o,--output", options->out, "File to write: .pdf, .html, .csv or .md")
        ->required()
        ->type_name("OUT");
    cmd->add_option("--format", options->format,
                    "pdf, html, csv or md (default: from the ending of OUT)")
        ->type_name("FORMAT");
    cmd->add_option("--catalogue-dir", options->catalogueDir,
                    "Folder that holds ProductLine/WFStationItem.json")
        ->type_name("DIR");
    cmd->callback([options] {
        try {
            wfcli::SetExitCode(RunSheet(*options));
        } catch (const CVantorException& e) {
            wfcli::ReportFailure(e.GetCode(), platform::ToUtf8(e.GetMessage()));
        }
    });
});

}  // namespace
