#pragma once
// Small workflow documents for the adapter and command-line tests, written in
// a compact notation: nodes "O1 S2:5 X3" (O operation, S work step, X a node
// of object type 2; the number is the "id", ":n" adds "SerialNo" n) and lines
// "1>2 2>3" (from "StartID" to "EndID").
#include <string>
#include <vector>

namespace wftest {

std::string RouteText(const std::string& nodes, const std::string& lines,
                      const std::string& extraRootMembers = "");

// Identifiers of the saved operations in order, each followed by the
// identifiers of its "Next" in brackets: "1 2[3 4] 5".
std::string SavedOrder(const std::string& savedDocumentUtf8);

}  // namespace wftest
