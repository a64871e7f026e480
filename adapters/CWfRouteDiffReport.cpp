/*
 * Turns a finished route compare into text lines or a single JSON object, reading the compare and
 * the station captions without changing either. Both forms walk the differences in the order the
 * compare holds them, so a text line and a JSON entry at the same position tell of the same
 * element. Member values arrive as JSON text and pass through without being parsed; only a station
 * value is looked into, to find its caption. The functions keep no state between calls, so they
 * can be called in whatever order suits the caller.
 */
#include "adapters/CWfRouteDiffReport.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace {

using Difference = CWfRouteDiff::Difference;
using Kind = CWfRouteDiff::Kind;
using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// Empty means the record lacks the member. A member holding an empty string arrives as two quote
// characters, so it is printed as those and not as "(none)".
std::string Shown(const std::string& value) { return value.empty() ? "(none)" : value; }

// The caption of the station a "station_id" value (JSON text) names, or "".
std::string CaptionOf(const std::string& value, const CWfRouteDiffReport::Captions& captions) {
    // The size test comes first: it keeps front() off an empty string and the subtraction below
    // from wrapping. A quoted "S1" is four characters, and substr(1, 2) gives S1 as the key; a
    // number or null has no opening quote and gets no caption.
    if (value.size() < 2 || value.front() != '"') return {};
    const auto found = captions.find(value.substr(1, value.size() - 2));
    return found == captions.end() ? std::string() : found->second;
}

std::string Ends(const std::string& start, const std::string& end) {
    return "(" + start + " -> " + end + ")";
}

void Key(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void Counts(Writer& w, const CWfRouteDiff::Counts& c, bool lines) {
    w.StartObject();
    w.Key("added");
    w.Uint64(c.added);
    w.Key("removed");
    w.Uint64(c.removed);
    w.Key("changed");
    w.Uint64(c.changed);
    // The fourth count depends on the element: nodes can move, lines can be reconnected.
    w.Key(lines ? "reconnected" : "moved");
    w.Uint64(lines ? c.reconnected : c.moved);
    w.EndObject();
}

void Sizes(Writer& w, const char* key, std::size_t nodes, std::size_t lines) {
    w.Key(key);
    w.StartObject();
    w.Key("nodes");
    w.Uint64(nodes);
    w.Key("lines");
    w.Uint64(lines);
    w.EndObject();
}

void WriteDifference(Writer& w, const Difference& d, const CWfRouteDiffReport::Captions& captions) {
    w.StartObject();
    w.Key("kind");
    w.String(CWfRouteDiff::KindName(d.kind));
    w.Key("element");
    w.String(d.line ? "line" : "node");
    Key(w, "id", d.id);
    Key(w, "name", d.name);
    if (d.line) {
        // A removed line has ends only in the old route, a reconnected one has them in both, and
        // other lines are described by their new ends alone.
        const bool removed = d.kind == Kind::kRemoved;
        if (!removed) {
            Key(w, "start", d.newStart);
            Key(w, "end", d.newEnd);
        }
        if (removed || d.kind == Kind::kReconnected) {
            Key(w, "oldStart", d.oldStart);
            Key(w, "oldEnd", d.oldEnd);
        }
    }
    w.Key("members");
    w.StartArray();
    for (const CWfRouteDiff::Member& m : d.members) {
        w.StartObject();
        Key(w, "member", m.name);
        // The key is written only together with a value, since a key without one would break the
        // object. RawValue copies the text unquoted, so a number stays a number; its type argument
        // does not convert anything.
        if (!m.oldValue.empty()) {
            w.Key("old");
            w.RawValue(m.oldValue.c_str(), m.oldValue.size(), rapidjson::kObjectType);
        }
        if (!m.newValue.empty()) {
            w.Key("new");
            w.RawValue(m.newValue.c_str(), m.newValue.size(), rapidjson::kObjectType);
        }
        if (m.name == "station_id") {
            if (const std::string c = CaptionOf(m.oldValue, captions); !c.empty())
                Key(w, "oldCaption", c);
            if (const std::string c = CaptionOf(m.newValue, captions); !c.empty())
                Key(w, "newCaption", c);
        }
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

}  // namespace

std::string CWfRouteDiffReport::Line(const Difference& d, const Captions& captions) {
    std::string line = std::string(CWfRouteDiff::KindName(d.kind)) + (d.line ? " line " : " node ") + d.id;
    if (d.line) {
        line += d.kind == Kind::kRemoved ? " " + Ends(d.oldStart, d.oldEnd)
                                         : " " + Ends(d.newStart, d.newEnd);
    } else {
        line += " \"" + d.name + "\"";
    }
    // The first member follows a colon and later ones a semicolon, so a difference without members
    // ends cleanly after the ends or the name.
    const char* separator = ": ";
    for (const CWfRouteDiff::Member& m : d.members) {
        line += separator + m.name + " " + Shown(m.oldValue);
        if (m.name == "station_id")
            if (const std::string c = CaptionOf(m.oldValue, captions); !c.empty()) line += " (" + c + ")";
        line += " -> " + Shown(m.newValue);
        if (m.name == "station_id")
            if (const std::string c = CaptionOf(m.newValue, captions); !c.empty()) line += " (" + c + ")";
        separator = "; ";
    }
    return line;
}

std::string CWfRouteDiffReport::Summary(const CWfRouteDiff& diff) {
    if (diff.Same())
        return "same, " + std::to_string(diff.NewNodes()) + " nodes and " +
               std::to_string(diff.NewLines()) + " lines";
    const CWfRouteDiff::Counts n = diff.NodeCounts(), l = diff.LineCounts();
    auto s = [](std::size_t v) { return std::to_string(v); };
    // The total is the length of the list, so an element with several changed members counts once.
    return s(diff.Differences().size()) + " differences; nodes " + s(n.added) + " added, " +
           s(n.removed) + " removed, " + s(n.changed) + " changed, " + s(n.moved) +
           " moved; lines " + s(l.added) + " added, " + s(l.removed) + " removed, " +
           s(l.changed) + " changed, " + s(l.reconnected) + " reconnected";
}

std::string CWfRouteDiffReport::Text(const CWfRouteDiff& diff, const Captions& captions) {
    std::string text;
    for (const Difference& d : diff.Differences()) text += Line(d, captions) + "\n";
    return text + "summary: " + Summary(diff) + "\n";
}

std::string CWfRouteDiffReport::Json(const CWfRouteDiff& diff, const Captions& captions) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    w.Key("same");
    w.Bool(diff.Same());
    Sizes(w, "old", diff.OldNodes(), diff.OldLines());
    Sizes(w, "new", diff.NewNodes(), diff.NewLines());
    w.Key("summary");
    w.StartObject();
    w.Key("nodes");
    Counts(w, diff.NodeCounts(), false);
    w.Key("lines");
    Counts(w, diff.LineCounts(), true);
    w.EndObject();
    w.Key("differences");
    w.StartArray();
    for (const Difference& d : diff.Differences()) WriteDifference(w, d, captions);
    w.EndArray();
    w.EndObject();
    // The explicit size copies exactly what the writer produced; the newline is added after the
    // closing brace.
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}
