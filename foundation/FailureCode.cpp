#include "foundation/FailureCode.h"

#include <exception>
#include <new>

#include "foundation/CVantorException.h"
#include "foundation/ErrorCodes.h"
#include "platform/CString.h"

namespace wf {

HRESULT CurrentFailureCode(std::u16string* message) noexcept {
    // Filling in the message may itself run out of memory; the code is
    // what counts, so that failure only leaves the message empty.
    auto say = [message](auto&& text) {
        if (!message) return;
        try {
            *message = text();
        } catch (...) {
            message->clear();
        }
    };
    try {
        throw;
    } catch (const CVantorException& e) {
        say([&e] { return e.GetMessage(); });
        return e.GetCode();
    } catch (const std::bad_alloc&) {
        say([] { return std::u16string(u"out of memory"); });
        return kOutOfMemory;
    } catch (const std::exception& e) {
        say([&e] { return platform::FromUtf8(e.what()); });
        return kGenericFailure;
    } catch (...) {
        say([] { return std::u16string(u"unknown failure"); });
        return kGenericFailure;
    }
}

}  // namespace wf
