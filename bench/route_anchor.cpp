// The anchor of the whole-process measurements: what RapidJSON alone costs
// for the work `wfdesigner save` and `check` do on a route file, run as its
// own process beside the tool (for /usr/bin/time -v). It also writes the
// generated routes of the benchmarks as files.
//
//   route_anchor make chain|operations|steps NODES OUT [--indented]
//   route_anchor save IN OUT   parse IN, write it indented by two spaces to a
//                              temporary file, flush it to disk, rename to OUT
//   route_anchor check IN      parse IN, index the nodes and their steps by
//                              "id", then a breadth-first walk over "WorkLines"
//                              from the nodes nothing leads into
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "bench/AnchorReadFile.h"
#include "bench/AnchorRouteWalk.h"
#include "bench/RouteGenerator.h"

namespace {

// A write stream onto a file descriptor in 64 KiB blocks.
class FdStream {
public:
    using Ch = char;
    explicit FdStream(int fd) : m_fd(fd) { m_buffer.reserve(kBlock); }
    void Put(char c) {
        m_buffer.push_back(c);
        if (m_buffer.size() == kBlock) Flush();
    }
    void Flush() {
        size_t done = 0;
        while (done < m_buffer.size()) {
            const ssize_t n = ::write(m_fd, m_buffer.data() + done, m_buffer.size() - done);
            if (n <= 0) {
                m_failed = true;
                break;
            }
            done += static_cast<size_t>(n);
        }
        m_buffer.clear();
    }
    bool Failed() const { return m_failed; }

private:
    static constexpr size_t kBlock = 64 * 1024;
    int m_fd;
    std::vector<char> m_buffer;
    bool m_failed = false;
};

int Save(const char* in, const char* out) {
    std::string text;
    if (!wfbench::ReadAll(in, text)) return 2;
    rapidjson::Document d;
    d.Parse(text.data(), text.size());
    if (d.HasParseError()) return 3;
    const std::string temp = std::string(out) + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return 4;
    FdStream stream(fd);
    rapidjson::PrettyWriter<FdStream> w(stream);
    w.SetIndent(' ', 2);
    d.Accept(w);
    stream.Flush();
    const bool ok = !stream.Failed() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok || std::rename(temp.c_str(), out) != 0) return 5;
    return 0;
}

int Check(const char* in) {
    std::string text;
    if (!wfbench::ReadAll(in, text)) return 2;
    rapidjson::Document d;
    d.Parse(text.data(), text.size());
    if (d.HasParseError()) return 3;
    const long long reached = wfbench::AnchorRouteWalk(d);
    if (reached < 0) return 3;
    std::printf("%lld nodes reached\n", reached);
    return 0;
}

int Make(const char* shape, const char* nodes, const char* out, bool indented) {
    const wfbench::Shape s = std::strcmp(shape, "operations") == 0 ? wfbench::Shape::OperationsJoin
                             : std::strcmp(shape, "steps") == 0    ? wfbench::Shape::StepsJoin
                                                                   : wfbench::Shape::Chain;
    const std::string compact = wfbench::MakeShape(s, std::atoi(nodes));
    std::ofstream(out, std::ios::binary) << (indented ? wfbench::Indented(compact) : compact);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "make") == 0) {
        return Make(argv[2], argv[3], argv[4], argc > 5 && std::strcmp(argv[5], "--indented") == 0);
    }
    if (argc == 4 && std::strcmp(argv[1], "save") == 0) return Save(argv[2], argv[3]);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0) return Check(argv[2]);
    std::fprintf(stderr,
                 "usage: route_anchor make chain|operations|steps NODES OUT [--indented]\n"
                 "       route_anchor save IN OUT | check IN\n");
    return 1;
}
