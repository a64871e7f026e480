/*
 * Turns the compact node and line notation into workflow JSON and reduces a saved document back to
 * a short order string, so a test can compare routes as plain text. Writing streams tokens
 * straight into JSON without escaping; reading goes through a rapidjson document. The two
 * functions share no state.
 */
#include "support/RouteFixture.h"

#include <sstream>
#include <stdexcept>

#include <rapidjson/document.h>

namespace wftest {

std::string RouteText(const std::string& nodes, const std::string& lines,
                      const std::string& extraRootMembers) {
    std::ostringstream out;
    // Extra root members come without a trailing comma; it is added here only when there are some.
    out << "{" << extraRootMembers << (extraRootMembers.empty() ? "" : ",") << "\"WorkNodes\":[";
    std::istringstream ns(nodes);
    std::string token;
    bool first = true;
    while (ns >> token) {
        const char kind = token[0];
        // A letter other than O or S gives type 2, not just X.
        const int type = kind == 'O' ? 0 : kind == 'S' ? 1 : 2;
        const size_t colon = token.find(':');
        // For "S2:5" the colon is at 2, so one character from position 1 gives id "2"; without a
        // colon the rest of the token is the id.
        const std::string id =
            token.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
        out << (first ? "" : ",") << "{\"id\":\"" << id << "\",\"name\":\"n" << id
            << "\",\"element_type\":0,\"__objecttype__\":" << type;
        if (colon != std::string::npos) out << ",\"SerialNo\":" << token.substr(colon + 1);
        out << "}";
        first = false;
    }
    out << "],\"WorkLines\":[";
    std::istringstream ls(lines);
    first = true;
    int n = 0;
    while (ls >> token) {
        const size_t gt = token.find('>');
        out << (first ? "" : ",") << "{\"id\":\"L" << ++n
            << "\",\"element_type\":1,\"__objecttype__\":2"
            << ",\"StartID\":\"" << token.substr(0, gt) << "\",\"EndID\":\"" << token.substr(gt + 1)
            << "\"}";
        first = false;
    }
    out << "]}";
    return out.str();
}

std::string SavedOrder(const std::string& saved) {
    rapidjson::Document d;
    d.Parse(saved.c_str());
    // The order matters: HasMember may only be asked of an object.
    if (d.HasParseError() || !d.IsObject() || !d.HasMember("WorkNodes"))
        throw std::runtime_error("not a saved route");
    std::string out;
    for (const auto& op : d["WorkNodes"].GetArray()) {
        if (!out.empty()) out += " ";
        out += op["id"].GetString();
        // An absent or empty "Next" gives no brackets.
        if (op.HasMember("Next") && op["Next"].Size() > 0) {
            out += "[";
            bool first = true;
            for (const auto& step : op["Next"].GetArray()) {
                out += (first ? "" : " ") + std::string(step["id"].GetString());
                first = false;
            }
            out += "]";
        }
    }
    return out;
}

}  // namespace wftest
