#pragma once
// The 概览 dock: the overview of the whole canvas (COverviewView).
#include <QDockWidget>

class CCanvasHost;
class COverviewView;

class COverviewDock : public QDockWidget {
    Q_OBJECT
public:
    COverviewDock(CCanvasHost& canvas, QWidget* parent = nullptr);
    COverviewView* View() const { return m_view; }

private:
    COverviewView* m_view;
};
