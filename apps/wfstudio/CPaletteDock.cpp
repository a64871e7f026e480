/*
 * Builds a tree of groups and entries and hands out the item behind an entry on a click, an
 * activation or a drag. The constructor fills it once, with a group of built-in items and then one
 * group for each group of the catalogue. AddEntry puts the item into m_items and its command into
 * m_commands at the same index and writes that index into the tree entry, from where OnActivated
 * and DraggedItem read it back. Group rows carry no index, which is how the lookups tell them from
 * entries.
 */
#include "CPaletteDock.h"

#include <functional>

#include <QDrag>
#include <QFileInfo>
#include <QMimeData>
#include <QHeaderView>
#include <QPainter>
#include <QPixmap>
#include <QTreeWidget>

#include "PaletteMime.h"
#include "foundation/JsonMemberAccess.h"
#include "items/CWFStationItemHelper.h"
#include "platform/AutoClean.h"
#include "platform/CString.h"

namespace {

constexpr int kItemRole = Qt::UserRole + 1;
constexpr int kIconSide = 32;

QString Q(const std::u16string& s) { return QString::fromStdU16String(s); }

QIcon PictureIcon(const QString& file) {
    QPixmap picture(file);
    if (picture.isNull()) {
        // A picture that cannot be loaded becomes a plain grey square, so the entry still has an
        // icon of the usual size.
        picture = QPixmap(kIconSide, kIconSide);
        picture.fill(QColor(220, 220, 220));
    }
    // The longer side becomes 32 and the ratio stays: a picture of 64 by 32 ends as 32 by 16.
    return QIcon(
        picture.scaled(kIconSide, kIconSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The line has no picture of its own: an arrow stands for it.
QIcon LineIcon() {
    QPixmap arrow(kIconSide, kIconSide);
    arrow.fill(Qt::transparent);
    QPainter p(&arrow);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 2));
    // The shaft ends at x 26, inside the head that runs from x 20 to its tip at x 28, so its blunt
    // end does not spoil the point.
    p.drawLine(4, kIconSide / 2, kIconSide - 6, kIconSide / 2);
    const QPointF head[3] = {{kIconSide - 4.0, kIconSide / 2.0},
                             {kIconSide - 12.0, kIconSide / 2.0 - 6},
                             {kIconSide - 12.0, kIconSide / 2.0 + 6}};
    p.setBrush(Qt::black);
    p.drawPolygon(head, 3);
    return QIcon(arrow);
}

// The palette's tree, whose node entries can be dragged onto the canvas:
// the drag carries the entry's item. Always a copy, so that no target can
// take an entry out of the palette.
class CPaletteTree : public QTreeWidget {
public:
    using ItemOf = std::function<const CWFItemObject*(const QTreeWidgetItem*)>;
    // The tree knows nothing of the dock's items: itemOf maps an entry to its item and answers
    // null for whatever may not be dragged.
    CPaletteTree(ItemOf itemOf, QWidget* parent) : QTreeWidget(parent), m_itemOf(std::move(itemOf)) {
        setDragEnabled(true);
        setDragDropMode(QAbstractItemView::DragOnly);
        setDefaultDropAction(Qt::CopyAction);
    }

protected:
    QStringList mimeTypes() const override { return {palette_mime::ItemType()}; }
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& entries) const override {
        // A drag carries one item, so the first entry that has one decides; null when none has.
        for (const QTreeWidgetItem* entry : entries)
            if (const CWFItemObject* item = m_itemOf(entry)) return palette_mime::Pack(*item);
        return nullptr;
    }
    // The entry's picture under the pointer, its centre where the node's
    // centre will be.
    void startDrag(Qt::DropActions) override {
        // There may be no current entry. The dock's callback answers null for a null entry, so
        // entry is not dereferenced before the test below.
        QTreeWidgetItem* entry = currentItem();
        const CWFItemObject* item = m_itemOf(entry);
        if (!item) return;
        // The drag takes ownership of the mime data and Qt deletes the drag after it ends, so
        // neither is freed here.
        auto* drag = new QDrag(this);
        drag->setMimeData(palette_mime::Pack(*item));
        const QPixmap picture = entry->icon(0).pixmap(iconSize());
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(picture.width() / 2, picture.height() / 2));
        drag->exec(Qt::CopyAction, Qt::CopyAction);
    }

private:
    ItemOf m_itemOf;
};

}  // namespace

// The tree's callback captures this while m_items is not constructed yet, as m_items is declared
// after m_tree. It may therefore be called only once construction is over, as it is when a drag
// starts.
CPaletteDock::CPaletteDock(CWFStationItemHelper& catalogue, const QString& pictures,
                           QWidget* parent)
    : QDockWidget(tr("图元"), parent),
      m_tree(new CPaletteTree([this](const QTreeWidgetItem* e) { return DraggedItem(e); }, this)) {
    // QMainWindow saves and restores its layout by the docks' object names; a new name would lose
    // the place stored for this dock.
    setObjectName(QStringLiteral("palette"));
    m_tree->setHeaderHidden(true);
    m_tree->setIconSize(QSize(kIconSide, kIconSide));
    m_tree->setRootIsDecorated(true);
    setWidget(m_tree);

    auto* basic = new QTreeWidgetItem(m_tree, {tr("基本图元")});
    basic->setFlags(basic->flags() & ~Qt::ItemIsDragEnabled);
    // The tips are only marked for translation here and translated by tr in the loop below, so
    // their context must stay the class name.
    const struct {
        void (*fill)(CWFItemObject&);
        const char* tip;
        const char* command;
    } builtIns[] = {
        {&wfitems::FillOperationItem, QT_TRANSLATE_NOOP("CPaletteDock", "路线中的一道工序"),
         "cmd_wfedit_node"},
        {&wfitems::FillStepItem, QT_TRANSLATE_NOOP("CPaletteDock", "通向一道工序的工步"),
         "cmd_wfedit_step_node"},
        {&wfitems::FillLineItem,
         QT_TRANSLATE_NOOP("CPaletteDock", "从一个节点连到另一个节点的连线"), "cmd_wfedit_line"}};
    for (const auto& b : builtIns) {
        auto item = std::make_unique<CWFItemObject>();
        b.fill(*item);
        // The line's caption and icon are supplied here; the other built-in items bring their own
        // text and image name.
        const bool line = item->GetObjectType() == CWFItemObject::WFOT_WORKLINE;
        const QString caption = line ? tr("连线") : Q(item->GetDefaultText());
        const QIcon icon = line ? LineIcon() : PictureIcon(pictures + Q(item->GetImage()));
        AddEntry(basic, caption, tr(b.tip), icon, std::move(item), QString::fromLatin1(b.command));
    }

    for (auto& [group, stations] : catalogue.GetAllGroupStations()) {
        CListAutoClean<CJsonObject> guard(stations);
        // The node is made before its stations are read, so a group whose stations are all skipped
        // still appears, without entries.
        auto* node = new QTreeWidgetItem(m_tree, {group.empty() ? tr("（未分产线）") : Q(group)});
        node->setFlags(node->flags() & ~Qt::ItemIsDragEnabled);
        for (CJsonObject* s : stations) {
            const std::u16string id = s->GetStringValue(u"ID");
            std::unique_ptr<CWFItemObject> view(catalogue.GetObjectConfigByID(id));
            // A station without a configuration gets no entry and is not counted.
            if (!view) continue;
            // The palette keeps copies: the catalogue's views do not outlive its next edit.
            auto item = std::make_unique<CWFItemObject>();
            item->CreateFromValue(*view->GetValue());
            QString caption = Q(s->GetPropertyStringValue(u"Caption").second);
            // Each text has a fallback: the caption the ID, the image the one in the item, the
            // tooltip the ID. With ID S7, the tooltip Drill is shown as "Drill (S7)", and an empty
            // one as "S7".
            if (caption.isEmpty()) caption = Q(id);
            QString image = Q(s->GetPropertyStringValue(u"Image").second);
            if (image.isEmpty()) image = Q(item->GetImage());
            const QString tip = Q(s->GetPropertyStringValue(u"Tooltip").second);
            AddEntry(node, caption, tip.isEmpty() ? Q(id) : tip + " (" + Q(id) + ")",
                     PictureIcon(pictures + image), std::move(item));
            ++m_stationCount;
        }
    }
    m_tree->expandAll();
    // Activation serves the keyboard, but a double click, or on some platforms a single one,
    // raises it besides the click. The host can therefore get itemChosen more than once for the
    // same entry.
    connect(m_tree, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* e) { OnActivated(e); });
    connect(m_tree, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* e) { OnActivated(e); });
}

CPaletteDock::~CPaletteDock() = default;

void CPaletteDock::AddEntry(QTreeWidgetItem* group, const QString& caption, const QString& tooltip,
                            const QIcon& icon, std::unique_ptr<CWFItemObject> item,
                            const QString& command) {
    auto* entry = new QTreeWidgetItem(group, {caption});
    entry->setIcon(0, icon);
    entry->setToolTip(0, tooltip);
    // The index is the size before the item is added: the first entry gets 0, the next 1. Both
    // vectors must grow together and lose nothing in the middle, or stored indexes would point at
    // other items.
    entry->setData(0, kItemRole, QVariant::fromValue(static_cast<qulonglong>(m_items.size())));
    // Only what places a node is dragged; a line is drawn between nodes.
    if (item->GetObjectType() == CWFItemObject::WFOT_WORKLINE)
        entry->setFlags(entry->flags() & ~Qt::ItemIsDragEnabled);
    // The move leaves item null, so its type has to be read before this.
    m_items.push_back(std::move(item));
    m_commands.push_back(command);
}

QTreeWidgetItem* CPaletteDock::FindEntry(const QString& caption) const {
    // A group may bear the same caption as an entry, hence the test for an index. Among entries
    // with equal captions the first one found wins.
    const auto found = m_tree->findItems(caption, Qt::MatchExactly | Qt::MatchRecursive);
    for (QTreeWidgetItem* f : found)
        if (f->data(0, kItemRole).isValid()) return f;
    return nullptr;
}

const CWFItemObject* CPaletteDock::DraggedItem(const QTreeWidgetItem* entry) const {
    // Two tests for two cases: the flag rules out the line, which does have an index, and the
    // index below rules out rows that stand for no item.
    if (!entry || !(entry->flags() & Qt::ItemIsDragEnabled)) return nullptr;
    const QVariant index = entry->data(0, kItemRole);
    if (!index.isValid()) return nullptr;
    return m_items.at(static_cast<size_t>(index.toULongLong())).get();
}

void CPaletteDock::OnActivated(QTreeWidgetItem* entry) {
    if (!entry) return;
    const QVariant index = entry->data(0, kItemRole);
    if (!index.isValid()) return;
    const auto at = static_cast<size_t>(index.toULongLong());
    // The receiver gets a reference to an item this dock owns; whoever needs it beyond the dock's
    // life has to copy it.
    emit itemChosen(*m_items.at(at), m_commands.at(at));
}

void CPaletteDock::ClearChoice() {
    m_tree->clearSelection();
    // Clearing the selection leaves the current entry in place, so that is reset too. Neither call
    // counts as a click or an activation, so no itemChosen follows.
    m_tree->setCurrentItem(nullptr);
}
