/*
 * Tells the user about a failed save through whichever error services are current.
 * ReportSaveFailure takes the recorded errors out of a context, then either shows them unchanged
 * or has SingleReport show the save's own code. Any role the services cannot supply is tolerated:
 * a missing list means the recorded errors are shown, a missing collection or item means nothing
 * is.
 */
#include "editor/CSaveFailureReport.h"

#include "editor/IErrorServices.h"

namespace wfedit {

namespace {

IErrorCollection* CollectionOf(IErrorDisplay* display) {
    if (!display) return nullptr;
    if (IErrorCollection* first = display->GetCollection()) return first;
    return display->GetSecondCollection();
}

// Makes its own display instead of taking the caller's, so a display already created for recorded
// errors stays unshown.
void SingleReport(IErrorServices& services, LONG code) {
    const std::unique_ptr<IErrorDisplay> display = services.CreateDisplay();
    IErrorCollection* collection = CollectionOf(display.get());
    if (!collection) return;
    collection->Clear();
    const std::unique_ptr<IErrorItem> item = services.CreateItem();
    if (!item) return;
    item->SetCode(code);
    item->SetPosition(kSaveFailurePosition);
    item->SetAttribute(0);
    collection->Add(*item);
    collection->SetStyle(kSaveFailureStyle);
    display->Show();
}

// Whether the last of the recorded errors carries another code than code;
// false whenever the errors cannot be read as a list.
bool LastCodeDiffers(IErrorServices& services, const CRecordedErrors& recorded, LONG code) {
    // With recorded codes 5 and 7, a save code of 7 gives false and the list is shown; a save code
    // of 5 gives true and leads to a single report.
    const std::unique_ptr<IErrorList> list = services.CreateList();
    if (!list || !list->Attach(recorded) || list->GetCount() == 0) return false;
    const std::unique_ptr<IErrorItem> last = list->GetItem(list->GetCount() - 1);
    return last && last->GetCode() != code;
}

}  // namespace

void ReportSaveFailure(LONG code) {
    try {
        IErrorServices& services = IErrorServices::Current();
        CRecordedErrors recorded;
        {
            const std::unique_ptr<IErrorContext> context = services.CreateContext();
            if (!context) return;
            // The errors are read before Clear, which may discard them, and the context is
            // released before a display is made.
            recorded = context->GetRecorded();
            context->Clear();
        }
        if (!recorded) {
            SingleReport(services, code);
            return;
        }
        const std::unique_ptr<IErrorDisplay> display = services.CreateDisplay();
        IErrorCollection* collection = CollectionOf(display.get());
        if (LastCodeDiffers(services, recorded, code)) {
            // This collection will not be shown; it is emptied before the single report goes out
            // through another display.
            if (collection) collection->Clear();
            SingleReport(services, code);
            return;
        }
        if (!collection) return;
        collection->SetRecorded(recorded);
        display->Show();
    } catch (...) {
        // The host's services are outside the library; the save failure is
        // still logged by the caller.
    }
}

}  // namespace wfedit
