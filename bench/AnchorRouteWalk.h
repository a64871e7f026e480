#pragma once
// What RapidJSON alone costs for the work of a check after the parse: index
// a route document's nodes and the work steps in their "Next" by "id", then
// walk "WorkLines" breadth first from the nodes nothing leads into. The
// anchor of the check, in process (bench_adapter) and as a process of its
// own (route_anchor).
#include <cstddef>
#include <deque>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

namespace wfbench {

// The number of nodes the walk reaches; -1 when the document has no
// "WorkNodes" or "WorkLines".
template <class Document>
long long AnchorRouteWalk(const Document& d) {
    if (!d.IsObject() || !d.HasMember("WorkNodes") || !d.HasMember("WorkLines")) return -1;
    using Value = typename Document::ValueType;
    // Nodes and the work steps listed in their "Next", as a load reads them.
    std::unordered_map<std::string_view, size_t> index;
    auto add = [&index](const Value& n) {
        if (n.IsObject() && n.HasMember("id") && n["id"].IsString()) {
            index.emplace(std::string_view(n["id"].GetString(), n["id"].GetStringLength()),
                          index.size());
        }
    };
    for (const auto& n : d["WorkNodes"].GetArray()) {
        add(n);
        if (n.IsObject() && n.HasMember("Next") && n["Next"].IsArray()) {
            for (const auto& s : n["Next"].GetArray()) add(s);
        }
    }
    std::vector<std::vector<size_t>> next(index.size());
    std::vector<size_t> incoming(index.size(), 0);
    auto find = [&index](const Value& line, const char* key) -> long long {
        if (!line.HasMember(key) || !line[key].IsString()) return -1;
        auto it = index.find(std::string_view(line[key].GetString(), line[key].GetStringLength()));
        return it == index.end() ? -1 : static_cast<long long>(it->second);
    };
    for (const auto& line : d["WorkLines"].GetArray()) {
        const long long from = find(line, "StartID"), to = find(line, "EndID");
        if (from < 0 || to < 0) continue;
        next[from].push_back(static_cast<size_t>(to));
        ++incoming[to];
    }
    std::deque<size_t> queue;
    std::vector<char> seen(index.size(), 0);
    for (size_t i = 0; i < index.size(); ++i) {
        if (incoming[i] == 0) {
            seen[i] = 1;
            queue.push_back(i);
        }
    }
    long long reached = 0;
    while (!queue.empty()) {
        const size_t n = queue.front();
        queue.pop_front();
        ++reached;
        for (size_t m : next[n]) {
            if (!seen[m]) {
                seen[m] = 1;
                queue.push_back(m);
            }
        }
    }
    return reached;
}

}  // namespace wfbench
