#pragma once
// Generated routes for the benchmarks, with records as the designer writes
// them: chains of operations, three work steps in a chain before each
// operation (nested in the operation's "Next", as saved), one line per node.
#include <initializer_list>
#include <string>
#include <utility>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace wfbench {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

inline void Font(Writer& w) {
    w.Key("FontColor");
    w.Int(0);
    w.Key("Font");
    w.StartObject();
    for (const auto& [k, v] : {std::pair{"charset", 134},
                               {"height", -13},
                               {"width", 0},
                               {"weight", 400},
                               {"italic", 0},
                               {"strikethrough", 0},
                               {"underline", 0},
                               {"quality", 1}}) {
        w.Key(k);
        w.Int(v);
    }
    w.Key("family");
    w.String("宋体");
    w.EndObject();
}

inline void Ints(Writer& w, const char* key, std::initializer_list<int> values) {
    w.Key(key);
    w.StartArray();
    for (int v : values) w.Int(v);
    w.EndArray();
}

inline void Node(Writer& w, int id, int type, int serial, int x, int y) {
    w.StartObject();
    w.Key("id");
    w.String(std::to_string(id).c_str());
    w.Key("Special_id");
    w.String("3f2b8c1e-5d7a-4e9b-a1c2-7d8e9f0a1b2c");
    w.Key("name");
    w.String(type == 0 ? ("工序" + std::to_string(serial)).c_str()
                       : ("工步" + std::to_string(serial)).c_str());
    w.Key("element_type");
    w.Int(0);
    w.Key("__objecttype__");
    w.Int(type);
    w.Key("SerialNo");
    w.Int(serial);
    w.Key("station_id");
    w.String(type == 0 ? "ST-MC-02" : "ST-AS-02");
    w.Key("TextPosition");
    w.Int(1);
    w.Key("image");
    w.StartObject();
    w.Key("image");
    w.String(type == 0 ? "st_mill.bmp" : "st_torque.bmp");
    w.EndObject();
    Font(w);
    Ints(w, "Location", {x, y});
    Ints(w, "RectShape", {x, y, y + 36, x + 36});
    Ints(w, "Size", {0, 0});
    w.Key("description");
    w.String("");
    w.EndObject();
}

inline void Line(Writer& w, int id, int from, int to) {
    w.StartObject();
    w.Key("id");
    w.String(std::to_string(id).c_str());
    w.Key("name");
    w.String("");
    w.Key("element_type");
    w.Int(1);
    w.Key("__objecttype__");
    w.Int(2);
    w.Key("StartID");
    w.String(std::to_string(from).c_str());
    w.Key("EndID");
    w.String(std::to_string(to).c_str());
    w.Key("LineType");
    w.Int(0);
    w.Key("LineColor");
    w.Int(10506240);
    w.Key("LineWidth");
    w.Int(1);
    w.Key("DrawLineType");
    w.Int(0);
    Font(w);
    Ints(w, "StartPoint", {0, 0});
    Ints(w, "EndPoint", {0, 0});
    Ints(w, "ListPoint", {0, 0, 0, 0});
    Ints(w, "Size", {0, 0});
    w.EndObject();
}

// nodes work nodes: operations o = 1..nodes/4, each with steps s1 -> s2 -> s3 -> o
// (steps nested in the operation's "Next", as saved), operations chained.
inline std::string MakeRoute(int nodes) {
    const int ops = nodes / 4;
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("ProcessName");
    w.String("生成的工艺路线");
    w.Key("WorkNodes");
    w.StartArray();
    auto opId = [](int o) { return 4 * o; };
    for (int o = 1; o <= ops; ++o) {
        // Close the object by hand to nest the steps in "Next".
        rapidjson::StringBuffer nb;
        Writer nw(nb);
        Node(nw, opId(o), 0, o, 100 * o, 100);
        std::string text(nb.GetString(), nb.GetSize());
        text.pop_back();
        rapidjson::StringBuffer sb;
        Writer sw(sb);
        sw.StartArray();
        for (int s = 1; s <= 3; ++s)
            Node(sw, opId(o) - 4 + s, 1, 3 * (o - 1) + s, 100 * o, 200 + 60 * s);
        sw.EndArray();
        text += ",\"Next\":" + std::string(sb.GetString(), sb.GetSize()) + "}";
        w.RawValue(text.c_str(), text.size(), rapidjson::kObjectType);
    }
    w.EndArray();
    w.Key("WorkLines");
    w.StartArray();
    int lineId = 4 * ops + 1;
    for (int o = 1; o <= ops; ++o) {
        for (int s = 1; s <= 3; ++s)
            Line(w, lineId++, opId(o) - 4 + s, s < 3 ? opId(o) - 3 + s : opId(o));
        if (o < ops) Line(w, lineId++, opId(o), opId(o + 1));
    }
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

// The shapes of the benchmarks: the chain of MakeRoute, and a join of
// nodes - 1 work nodes leading straight into one operation: operations
// (an assembly gathering its parts), or work steps listed in the
// operation's "Next", as saved.
enum class Shape { Chain, OperationsJoin, StepsJoin };

inline std::string MakeJoin(int nodes, bool steps) {
    const int joined = nodes - 1;
    const int last = nodes;
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("ProcessName");
    w.String("生成的装配工序");
    w.Key("WorkNodes");
    w.StartArray();
    if (steps) {
        rapidjson::StringBuffer nb;
        Writer nw(nb);
        Node(nw, last, 0, 1, 100, 100);
        std::string text(nb.GetString(), nb.GetSize());
        text.pop_back();
        rapidjson::StringBuffer sb;
        Writer sw(sb);
        sw.StartArray();
        for (int s = 1; s <= joined; ++s) Node(sw, s, 1, s, 100, 200 + 60 * s);
        sw.EndArray();
        text += ",\"Next\":" + std::string(sb.GetString(), sb.GetSize()) + "}";
        w.RawValue(text.c_str(), text.size(), rapidjson::kObjectType);
    } else {
        for (int o = 1; o <= joined; ++o) Node(w, o, 0, o, 100 * o, 100);
        Node(w, last, 0, nodes, 100, 300);
    }
    w.EndArray();
    w.Key("WorkLines");
    w.StartArray();
    for (int n = 1; n <= joined; ++n) Line(w, nodes + n, n, last);
    w.EndArray();
    w.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

inline std::string MakeShape(Shape shape, int nodes) {
    return shape == Shape::Chain ? MakeRoute(nodes) : MakeJoin(nodes, shape == Shape::StepsJoin);
}

// The same text indented as the tool saves route files.
inline std::string Indented(const std::string& compact) {
    rapidjson::Document d;
    d.Parse(compact.c_str(), compact.size());
    rapidjson::StringBuffer buffer;
    rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buffer);
    w.SetIndent(' ', 2);
    d.Accept(w);
    return std::string(buffer.GetString(), buffer.GetSize());
}

}  // namespace wfbench
