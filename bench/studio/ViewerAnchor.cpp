// The anchor of wfstudio's first frame: a minimal Qt program that reads a
// route file with RapidJSON and shows it in a QGraphicsView of the studio
// window's size: each node's picture (read once per file name) and caption,
// each line a straight arrow between its nodes' centres with its caption
// (an empty name makes no caption item).
// Nodes are read from "WorkNodes" and the work steps nested in their "Next".
// It prints the milliseconds from its launch (WF_LAUNCH_NS, nanoseconds of
// the realtime clock, set by the caller; else from main) to its view's first
// paint, and exits at once, for scripts/measure-studio-open.sh.
//
//   studio_anchor ROUTE
#include <QApplication>
#include <QElapsedTimer>
#include <QFont>
#include <QGraphicsPathItem>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QPainterPath>
#include <QPixmap>

#include <rapidjson/document.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "AnchorReadFile.h"
#include "studio/FirstPaint.h"

namespace {

struct Node {
    QPointF centre;
};

QString Text(const rapidjson::Value& record, const char* key) {
    const auto it = record.FindMember(key);
    if (it == record.MemberEnd() || !it->value.IsString()) return {};
    return QString::fromUtf8(it->value.GetString(), static_cast<qsizetype>(it->value.GetStringLength()));
}

class Scene {
public:
    explicit Scene(QGraphicsScene& scene) : m_scene(scene) { m_font.setPixelSize(13); }

    void AddNode(const rapidjson::Value& record) {
        if (!record.IsObject()) return;
        const auto rect = record.FindMember("RectShape");
        if (rect == record.MemberEnd() || !rect->value.IsArray() || rect->value.Size() != 4) return;
        // left, top, bottom, right
        const auto& r = rect->value;
        const QRectF box(r[0].GetInt(), r[1].GetInt(), r[3].GetInt() - r[0].GetInt(),
                         r[2].GetInt() - r[1].GetInt());
        QString picture;
        if (const auto image = record.FindMember("image");
            image != record.MemberEnd() && image->value.IsObject())
            picture = Text(image->value, "image");
        auto [it, added] = m_pictures.try_emplace(picture);
        if (added) it->second = QPixmap(QStringLiteral(WF_SOURCE_DIR "/config/ComponentCfg/AssemblyProcess/wf_images/") + picture);
        m_scene.addPixmap(it->second)->setPos(box.topLeft());
        if (const QString name = Text(record, "name"); !name.isEmpty()) {
            auto* caption = m_scene.addSimpleText(name, m_font);
            caption->setPos(box.center().x() - caption->boundingRect().width() / 2, box.bottom());
        }
        m_nodes[Text(record, "id")] = {box.center()};
    }

    void AddLine(const rapidjson::Value& record) {
        if (!record.IsObject()) return;
        const auto from = m_nodes.find(Text(record, "StartID"));
        const auto to = m_nodes.find(Text(record, "EndID"));
        if (from == m_nodes.end() || to == m_nodes.end()) return;
        const QPointF a = from->second.centre, b = to->second.centre;
        QPainterPath path(a);
        path.lineTo(b);
        const double angle = std::atan2(b.y() - a.y(), b.x() - a.x());
        for (double side : {0.3, -0.3}) {
            path.moveTo(b);
            path.lineTo(b.x() - 10 * std::cos(angle + side), b.y() - 10 * std::sin(angle + side));
        }
        m_scene.addPath(path, QPen(Qt::blue, 0));
        if (const QString name = Text(record, "name"); !name.isEmpty())
            m_scene.addSimpleText(name, m_font)->setPos((a + b) / 2);
    }

private:
    QGraphicsScene& m_scene;
    QFont m_font;
    std::unordered_map<QString, QPixmap> m_pictures;
    std::unordered_map<QString, Node> m_nodes;
};

}  // namespace

int main(int argc, char** argv) {
    const double launched = wfbench::LaunchMs();
    if (argc != 2) {
        std::fprintf(stderr, "usage: studio_anchor ROUTE\n");
        return 2;
    }
    QApplication app(argc, argv);
    std::string text;
    if (!wfbench::ReadAll(argv[1], text)) {
        std::fprintf(stderr, "cannot read %s\n", argv[1]);
        return 1;
    }
    rapidjson::Document document;
    document.ParseInsitu(text.data());
    if (document.HasParseError() || !document.IsObject()) {
        std::fprintf(stderr, "not a route: %s\n", argv[1]);
        return 1;
    }
    QGraphicsScene scene;
    // For one frame an index costs more than it saves: with Qt's default
    // BSP index this program took 879 instead of 645 ms and 543 instead of
    // 498 MB at 100,000 elements, and 21 s and 12 GB at 1,000,000.
    scene.setItemIndexMethod(QGraphicsScene::NoIndex);
    Scene items(scene);
    if (const auto nodes = document.FindMember("WorkNodes");
        nodes != document.MemberEnd() && nodes->value.IsArray()) {
        for (const auto& node : nodes->value.GetArray()) {
            items.AddNode(node);
            if (!node.IsObject()) continue;
            if (const auto next = node.FindMember("Next");
                next != node.MemberEnd() && next->value.IsArray())
                for (const auto& step : next->value.GetArray()) items.AddNode(step);
        }
    }
    if (const auto lines = document.FindMember("WorkLines");
        lines != document.MemberEnd() && lines->value.IsArray())
        for (const auto& line : lines->value.GetArray()) items.AddLine(line);
    QGraphicsView view(&scene);
    view.setBackgroundBrush(Qt::white);
    view.resize(wfbench::kStudioWidth, wfbench::kStudioHeight);
    wfbench::FirstPaint first(view.viewport(), launched);
    view.show();
    view.centerOn(0, 0);
    return app.exec();
}
