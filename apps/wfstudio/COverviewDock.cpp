/*
 * Wraps a COverviewView, created for the given canvas, as the dock's content.
 */
#include "COverviewDock.h"

#include "COverviewView.h"

COverviewDock::COverviewDock(CCanvasHost& canvas, QWidget* parent)
    : QDockWidget(tr("概览"), parent), m_view(new COverviewView(canvas, this)) {
    setObjectName(QStringLiteral("overview"));
    setWidget(m_view);
}
