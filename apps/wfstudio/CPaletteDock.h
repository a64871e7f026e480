#pragma once
// The palette: the three built-in items (operation, work step, line) and
// the catalogue's stations grouped by production-line type, each with its
// picture. Choosing an entry hands its item to the host, which makes it the
// designer's active item; a built-in entry also names the edit view's
// command that makes it active. A node's entry can also be dragged onto
// the canvas (PaletteMime.h), which places it where it is dropped.
#include <QDockWidget>

#include <memory>
#include <vector>

#include "items/CWFItemObject.h"

class QTreeWidget;
class QTreeWidgetItem;
class CWFStationItemHelper;

class CPaletteDock : public QDockWidget {
    Q_OBJECT
public:
    // pictures: the folder of the node pictures, ending in '/'.
    CPaletteDock(CWFStationItemHelper& catalogue, const QString& pictures,
                 QWidget* parent = nullptr);
    ~CPaletteDock() override;

    QTreeWidget* Tree() const { return m_tree; }
    // The entry showing this caption, or null.
    QTreeWidgetItem* FindEntry(const QString& caption) const;
    int StationCount() const { return m_stationCount; }
    // No entry highlighted: the canvas dropped the item chosen last.
    void ClearChoice();

signals:
    // command: "cmd_wfedit_node", "cmd_wfedit_step_node", "cmd_wfedit_line",
    // or "" for a station of the catalogue.
    void itemChosen(const CWFItemObject& item, const QString& command);

private:
    void AddEntry(QTreeWidgetItem* group, const QString& caption, const QString& tooltip,
                  const QIcon& icon, std::unique_ptr<CWFItemObject> item,
                  const QString& command = {});
    void OnActivated(QTreeWidgetItem* entry);
    // The item a drag of the entry carries; null for groups and the line.
    const CWFItemObject* DraggedItem(const QTreeWidgetItem* entry) const;

    QTreeWidget* m_tree;
    std::vector<std::unique_ptr<CWFItemObject>> m_items;
    std::vector<QString> m_commands;
    int m_stationCount = 0;
};
