#pragma once
// The designer's canvas: a zoom view that owns one process container and
// paints its elements, the rubber line of a line being drawn or bent and
// the selection rectangle. The interaction state is the view mode, the
// selection and one DesignerGesture (the flags, the rubber line and band,
// what the press found); this file pair holds the painting, the state and
// the selection queries painting needs.
#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "adapters/CWFCustomProcedureExecutor.h"
#include "designer/CWFContextMenuConfig.h"
#include "designer/CWfEditChange.h"
#include "designer/CWfVisiblePainter.h"
#include "designer/DesignerMessages.h"
#include "designer/CZoomView.h"
#include "designer/DesignerGesture.h"
#include "items/CWFItemObject.h"
#include "items/CWFStationItemHelper.h"
#include "platform/IPrintService.h"

class CDrawObject;
class CDrawProcess;
class CDrawWorkNode;
class CJsonObject;
class CMenu;
class CGeneralObject;
class CDrawLine;
class CWFItemPropertyBase;

// Edit-menu commands the view handles.
constexpr UINT ID_EDIT_COPY = 57634;
constexpr UINT ID_EDIT_PASTE = 57637;

// Logical position of the last press and, during moves, of the last
// accepted mouse position.
extern CPoint g_ptLastPos;

class CWfDesignerView : public CZoomView {
    DECLARE_DYNCREATE(CWfDesignerView)

public:
    enum WFViewMode { WFVM_EDIT = 0, WFVM_LOCKED = 1, WFVM_BROWSE = 2 };

    // "element_type" of the active item when nothing is to be created.
    static constexpr LONG kNoElement = 2147483647;

    CWfDesignerView();
    ~CWfDesignerView() override;

    void OnDraw(CDC* dc) override;
    void NotifyZoom() override;
    // Scrolls as the scroll view does, then records the position painting
    // uses and repaints without erasing.
    bool OnScroll(UINT scrollCode, UINT pos, bool doScroll = true) override;
    virtual bool OnEraseBkgnd(CDC* dc) override;

    // The extent of the drawing as last measured by painting.
    CPoint GetLeftestNode() const { return m_ptDrawExtent; }
    // Kept for hosts written against the interface: the extent's far corner
    // is all painting measures, so there is no rightmost node to report.
    CPoint GetRightestNode() const { return CPoint(); }
    // Kept for the interface: element rectangles are measured by painting
    // as it draws, so there is nothing to gather beforehand.
    void GetObjRects() {}

    void SetMode(WFViewMode mode) { m_eViewMode = mode; }
    WFViewMode GetMode() const { return m_eViewMode; }
    CDrawProcess* GetProcess() const { return m_pProcess; }
    const std::list<CDrawObject*>& GetSelection() const { return m_selection; }
    // The only selected element when exactly one is selected.
    CDrawObject* GetFocusOne() const;

    // For hosts that show a given part of the canvas (the command line, the
    // benchmarks): the scale reached by the view's own steps from 1:1, one
    // factor in or out round the canvas origin; and a scroll position in
    // device pixels, as the scroll bars would set it.
    void ZoomFromOriginal(float scale);
    void ScrollToDevice(CPoint position);
    // Sizes the window so that its client area, beside the scroll bars it
    // then shows, has that size.
    void SetClientSize(CSize client);

    // The element stays but draws differently (its name, font, pen or
    // routing changed outside the view): painted anew, a node with its
    // lines, at the next paint (the caller repaints when it wants it now).
    // A pointer the route does not hold is ignored.
    void RedrawElement(const void* element);
    // The same for several elements, their lines found in one walk.
    void RedrawElements(const std::vector<const CDrawObject*>& elements);
    // What the last paint drew, for measurements.
    const CWfVisiblePainter& GetPainter() const { return m_painter; }

    // The gesture of the left button in progress (DesignerGesture.h).
    using Gesture = DesignerGesture::Gesture;
    Gesture CurrentGesture() const { return m_gesture.Current(); }
    // The rubber line's start, middle and end (logical; (0,0) when unset).
    void GetRubberPoints(CPoint* start, CPoint* mid, CPoint* end) const {
        *start = m_gesture.m_ptRubberStart;
        *mid = m_gesture.m_ptRubberMid;
        *end = m_gesture.m_ptRubberEnd;
    }
    int IsLButtonDown() const { return m_gesture.m_bLButtonDown; }

    // Active palette item and view modes (CWfDesignerViewModes.cpp).
    void ResetCursor();
    void SetActiveItem(const CWFItemObject* item);
    void ReseeActiveItem();
    const CWFItemObject& GetActiveItem() const { return m_activeItem; }
    void ClearAllFlags();
    void OnDrawLine();
    void OnDrawWorknode();
    void OnCancelSelected();
    void Clean();
    int IsDrawLineMode() const { return m_gesture.m_bDrawLineMode; }
    int IsStickyLine() const { return m_gesture.m_bStickyLine; }
    int GetNextSerial() const { return m_nNextSerial; }
    void SetNextSerial(int serial) {
        m_nNextSerial = serial;
        m_bSerialSpent = false;
    }
    // The canvas in logical units and the scroll position painting uses.
    CSize GetTotalLogicalSize() const { return m_sizeOrigTotalDev; }
    CSize GetTotalDeviceSize() const { return m_totalDev; }
    CPoint GetRecordedScrollPos() const { return CPoint(m_nScrollPosX, m_nScrollPosY); }

    // The selection (CWfDesignerViewSelection.cpp).
    CDrawObject* SelectObj(CPoint logical) const;
    void UnselectAll();
    void ClearSelection();
    int IsInSelection(const CDrawObject* element) const;
    void AddToSelection(CDrawObject* element);
    void RemoveFromSelection(CDrawObject* element);
    void SetFocusOne(CDrawObject* element);
    // Notifies the owner window (when set and alive), then takes the focus.
    void SelectionChanged(const std::list<CDrawObject*>& selected);
    void SetMessageOwnerWnd(HWND owner) { m_hOwnerWnd = owner; }
    HWND GetMessageOwnerWnd() const { return m_hOwnerWnd; }

    // The one place that forgets elements about to be freed: the selection,
    // the gesture, the name box and painting drop them (a node takes its
    // lines along). Every path that frees elements calls it first.
    void ForgetElements(const std::vector<CDrawObject*>& elements);

    // ---- The door of every edit (CWfDesignerViewDoor.cpp) ----
    using EditKind = CWfEditChange::Kind;
    // Whether the view mode lets an edit of the kind through: editing only
    // in WFVM_EDIT; menu procedures and replacing the route everywhere.
    bool EditAllowed(EditKind kind) const;
    // Every change of the route goes through here. False, with change not
    // called, when the mode refuses the kind. The change reports what it
    // touches through NoteChanging (before changing an element), NoteAdded
    // and RemoveFromRoute; when it is complete the observer receives one
    // description. The mouse steps of one drag (Move, GroupMove while the
    // left button is down) are one edit, described at the release. A change
    // that raises is no edit: what it touched gets its record back.
    bool DoEdit(EditKind kind, const std::function<void()>& change);
    void NoteChanging(CDrawObject* element);
    void NoteAdded(CDrawObject* element);
    // Notes the elements and every line of the nodes among them, in one
    // walk of the route (the lines follow their nodes).
    void NoteWithLines(const std::vector<CDrawObject*>& elements);
    // Frees the elements, a node with its lines, in one walk of the route,
    // after forgetting them; inside an edit their records are kept.
    void RemoveFromRoute(const std::vector<CDrawObject*>& elements);
    // The edit of a gesture still going on (null when none): what it has
    // changed so far is described at its end.
    bool IsEditGoing() const { return m_edit != nullptr; }
    // The description is the observer's to keep (moved to it).
    using EditObserver = std::function<void(CWfEditChange&& change)>;
    void SetEditObserver(EditObserver observer) { m_editObserver = std::move(observer); }
    // Counts the edits described (a replaced route among them).
    unsigned GetEditRevision() const { return m_nEditRevision; }
    // The one way the whole route is replaced (new, open, recovery, the
    // edit view's open, CreateFromFile): load fills an empty container of
    // its own; on success (a code >= 0) the selection, the gesture, the
    // name box and what painting keeps are forgotten once, the loaded
    // elements take the old ones' place, the serial is set after them and
    // a Replace is described. On failure nothing changed. Linear in both
    // routes.
    LONG ReplaceRoute(const std::function<LONG(CDrawProcess& trial)>& load);
    // Takes a described edit back (undo) or does it again; false, with the
    // route as far as it got, when the route is not the one the
    // description was made on, or the mode refuses the kind.
    bool ApplyChange(const CWfEditChange& change, bool undo);
    // A property page's save as one edit: kEditRefused unless editing, the
    // page's coded failure with the element as it was, else 0.
    LONG SavePage(CWFItemPropertyBase& page);
    // Several pages saved as one edit (one description, one undo step);
    // a page that fails leaves every element as it was.
    LONG SavePages(const std::vector<CWFItemPropertyBase*>& pages);

    // ---- A desktop host's gestures (CWfDesignerViewSelectionOps.cpp) ----
    // Off by default, so that the designer's own press, move and release
    // stay as they are. On: Ctrl+click toggles an element in the
    // selection and Shift+click adds it; a group stays selected after it
    // was moved; in ZM_IN the press, move and release are the zoom view's
    // box, and in ZM_OUT a click zooms out round the point.
    void SetEditorGestures(bool on) { m_bEditorGestures = on; }
    bool HasEditorGestures() const { return m_bEditorGestures; }
    // Every element selected, in one notification.
    void SelectAll();
    // Called after every change of scale (a host's zoom display).
    void SetZoomObserver(std::function<void()> observer) { m_zoomObserver = std::move(observer); }
    // The next paste puts the fragment's top-left corner at this logical
    // point instead of the repeated offset (a paste at the pointer).
    void PasteAt(CPoint logical);
    // A palette item dropped at a logical point: its node placed centred
    // there as a press with the item would, one edit, and selected; no item
    // is armed afterwards. False (nothing placed) for an item that places
    // no node, or outside the editing mode.
    bool DropItemAt(const CWFItemObject& item, CPoint logical);

    // The box the elements (or the selected ones with the lines between
    // them) cover plus kDrawingMargin, never left of or above the origin;
    // empty without elements (CWfDesignerViewExport.cpp).
    static constexpr int kDrawingMargin = 40;
    CRect GetDrawingBounds(bool selectionOnly) const;
    // Fits the window to that box, at most at the largest scale and below
    // the zoom steps' smallest when the box needs it (as fitting the whole
    // canvas may); an empty route fits the whole canvas.
    void ZoomToDrawing();
    // Paints the logical area onto a printing context's page, keeping its
    // proportions: every element, or the selected ones.
    void PrintArea(CDC* dc, const CRect& area, bool selectionOnly);

    // Selection operations (CWfDesignerViewEdit.cpp, ...Clipboard.cpp).
    void Align(int mode);
    void DeleteSelectionObject();
    void OnDeleteObj();
    void LocateNodeByID(const std::u16string& id);
    int IsObjUsing(CGeneralObject* object);
    void OnEditCopy();
    // Copies the selection, then deletes it, as one edit.
    void OnEditCut();
    void OnEditPaste();
    // What a copy takes: the selected nodes and the lines between them.
    std::list<CDrawObject*> CopiedElements() const;
    virtual void SerializeToClipboard(std::u16string format, std::list<CDrawObject*>& elements);
    virtual void SerializeFromClipboard(std::u16string format, std::list<CDrawObject*>& elements);
    // How far each repeated paste of the same content moves right and down.
    static constexpr int kPasteOffset = 20;
    // The zoom step of one Ctrl+wheel notch.
    static constexpr float kWheelZoomFactor = 1.25f;
    // A zoom-out step of a desktop host (the wheel, its menu): below the
    // smallest step scale (a large drawing fitted) it is refused rather
    // than taken up to that scale, which would zoom in.
    int ZoomOutStep(CPoint* point, float factor);

    // Printing (CWfDesignerViewPrint.cpp): the print commands hand the
    // canvas to the installed print service; a page is the whole canvas,
    // mapped onto it by the zoom view's printing branch and drawn as vectors.
    void OnFilePrint();
    void OnFilePrintDirect();
    void OnFilePrintPreview();
    PrintOutcome PrintCanvas(PrintMode mode);
    // Draws the page on a printing context: prepares its mapping, then
    // lets the elements draw themselves onto the device.
    virtual void OnPrint(CDC* dc, CPrintInfo* info);

    // Input (CWfDesignerViewMouse.cpp, CWfDesignerViewKeys.cpp).
    void OnLButtonDown(UINT flags, CPoint point) override;
    void OnLButtonUp(UINT flags, CPoint point) override;
    void OnLButtonDblClk(UINT flags, CPoint point) override;
    void OnMouseMove(UINT flags, CPoint point) override;
    void OnRButtonDown(UINT flags, CPoint point) override;
    bool OnMouseWheel(UINT flags, short delta, CPoint screenPoint) override;
    bool OnSetCursor(CWnd* wnd, UINT hitTest, UINT message) override;
    void OnSize(UINT type, int cx, int cy) override;
    void OnKeyDown(UINT vk, UINT repeat, UINT flags) override;
    void OnKeyUp(UINT vk, UINT repeat, UINT flags) override;
    bool PreTranslateMessage(MSG* msg) override;

    // Opens the name editor for the element in lParam over its caption,
    // read-only unless the view is in WFVM_EDIT (CWfDesignerViewDocuments.cpp).
    // Returns 0.
    virtual LRESULT OnShowPropDlg(WPARAM wParam, LPARAM lParam);
    // Where the name box's top-left corner goes (screen): its field over
    // the element's caption, beside the picture, the text where the
    // caption's starts.
    CPoint NameBoxPosition(const CDrawObject& element);
    // Shows the context menu of the kind (0 node, 1 line, 2 canvas) at a
    // screen point and returns the chosen command or 0 (the menus:
    // CWfDesignerViewMenus.cpp).
    virtual UINT TrackContextMenu(int kind, CPoint screen);

    // Documents and host notifications (CWfDesignerViewDocuments.cpp): the
    // designer's own flat route file, the nodes in serial order for the
    // host, and the messages exchanged with the owner window, the parent
    // window and the name editor. Operations returning a code turn a coded
    // failure into its code and leave the canvas as far as they got.
    //
    // Sent to the parent window when a saved route document is ready
    // (DesignerMessages.h).
    static constexpr UINT kRouteReadyMessage = WM_WF_ROUTE_READY;
    // Loads "WorkNodes", then "WorkLines" (a line naming an unknown node is
    // dropped); the canvas and the selection are emptied first.
    LONG CreateFromFile(const CString& path);
    // 0x88000001 without a start node (an empty canvas too), 0x88000002 for
    // a node without lines; nothing is written then. A failed write leaves
    // the file as it was.
    LONG SaveToFile(const CString& path);
    // The next serial := 1 + the largest of the identifiers' leading
    // integers and the next serial so far. When that largest is 2147483647
    // the serial is spent: it stays there and hands out nothing more.
    void InitIDBase();
    // Whether the next serial may name a new node or line: not spent, and
    // no element holds its text (a serial set below the route's identifiers
    // first moves past them all, as InitIDBase does). Otherwise the coded
    // message box (0x88000012) is shown and the placement is refused.
    bool NextSerialFree();
    // The serial was handed out: the next one follows, and handing out
    // 2147483647 spends the serial instead of wrapping it.
    void UseSerial();
    // Whether count serials in a row, from the next one, are free and within
    // the range (a paste takes one per element): as NextSerialFree, with the
    // coded message box when they are not.
    bool SerialsFree(std::size_t count);
    // The largest leading integer of the route's identifiers, 0 for none.
    LONG LargestIdentifier() const;
    std::list<CDrawObject*> GetAllOperations();
    void GetSerialNodes(std::list<CDrawWorkNode*>& out);
    // 0x80004005, nothing changed, when the count differs from the nodes'.
    LONG AttachSerialObjects(const std::list<CJsonObject*>& objects, const std::u16string& key);
    CDrawProcess* GetCurProcess() const { return m_pProcess; }
    void SetMessageParentWnd(HWND parent) { m_hParentWnd = parent; }
    HWND GetMessageParentWnd() const { return m_hParentWnd; }
    // Checks the document's arrays (raising as the nested accessors do) and
    // sends kRouteReadyMessage to the parent window, when it is a window.
    void SendCreateItemMessage(const CJsonObject& json);
    // The name editor's message: the element's JSON carries
    // "__updateeditview__" = true while the owner hears of the selection.
    LRESULT OnEditOK(WPARAM wParam, LPARAM lParam);

protected:
    HWND m_hParentWnd = nullptr;
    // ---- Context menus and their commands (CWfDesignerViewMenus.cpp) ----
    // The menus are read from CWFContextMenuConfig::FilePath() and the
    // procedure table by the executor, both when the view is made. Every
    // distinct command name gets an identifier from kFirstCommandID upward;
    // the view takes every identifier it handed out, so no configured
    // command goes without its handler. Identifiers stay below the
    // framework's own commands (0xE000 and up) and within the 16 bits a
    // command message carries; names beyond kLastCommandID get none and
    // their items are not shown.
public:
    static constexpr int kFirstCommandID = 30000;
    static constexpr int kLastCommandID = 0xDFFF;

    // Builds the menu of a kind (0 node, 1 line, 2 canvas) into a new menu
    // object the caller owns: 1 (menu null) without a menu of that kind,
    // kGenericFailure when no menu could be made, else 0.
    long CreateMenu(int kind, CMenu*& menu);
    bool GetExistCommandID(const std::u16string& name, int& id) const;
    // Asks the item's "Update" (else "Command") procedure; enabled when the
    // procedure is missing or fails.
    bool MenuItemEnabled(int id);
    void OnUpdateCommandUi(CCmdUI* ui);
    // Runs the command's procedure on the single selected element (or
    // none); redraws at once when the procedure answers "__finished__".
    void OnCommandUi(UINT id);
    // Shows the menu of the kind at a screen point through the context-menu
    // service, in browse mode only, and posts the chosen command to the
    // view. Returns the chosen identifier, 0 when nothing was chosen.
    UINT ShowContextMenu(int kind, CPoint screenPoint);
    bool OnCmdMsg(UINT id, int code, void* extra) override;
    // The kind of the menu shown last, -1 before the first.
    int GetLastMenuKind() const { return m_nLastMenuKind; }

    // What reading the menu configuration dropped.
    const std::vector<CWFContextMenuConfig::Problem>& GetMenuProblems() const {
        return m_menuReader.GetProblems();
    }
    // The arguments object and result of the last command run, for hosts
    // that show a procedure's "message".
    const CJsonObject& GetLastCommandAnswer() const { return *m_lastCommandAnswer; }
    LONG GetLastCommandResult() const { return m_nLastCommandResult; }

protected:
    CWFContextMenuConfig::MenuMap m_menuConfig;
    int m_nNextCmdID = kFirstCommandID;
    std::map<int, std::u16string> m_cmdNames;
    std::map<int, const CJsonObject*> m_cmdItems;
    CWFCustomProcedureExecutor m_executor;

private:
    void LoadContextMenus();
    HRESULT BuildMenu(int kind, CMenu*& menu);
    CWFContextMenuConfig m_menuReader;
    std::unique_ptr<CJsonObject> m_lastCommandAnswer = std::make_unique<CJsonObject>();
    LONG m_nLastCommandResult = 1;
    bool m_bCmdIDsSpentLogged = false;
    int m_nLastMenuKind = -1;
    // ---- end of context menus ----

protected:
    WFViewMode m_eViewMode = WFVM_EDIT;
    // The interaction flags, the rubber line and band, the moving node and
    // what the press found (DesignerGesture.h).
    DesignerGesture m_gesture;
    HCURSOR m_hCursorNode = nullptr;
    HCURSOR m_hCursorNodeAlt = nullptr;
    HCURSOR m_hCursorLine = nullptr;
    double m_dUnionTolerance = -0.9;
    std::list<CDrawObject*> m_selection;
    int m_nNextSerial = 2;
    bool m_bSerialSpent = false;  // 2147483647 is handed out or in use: no serial is left
    CDrawProcess* m_pProcess = nullptr;
    CWFStationItemHelper m_stationCatalogue;
    CWFItemObject m_activeItem;

    HWND m_hOwnerWnd = nullptr;
    // Wheel angle of Ctrl+wheel not yet worth a zoom step (high-resolution
    // wheels send fractions of a notch).
    int m_nWheelZoomRest = 0;
    unsigned m_nEditRevision = 0;
    unsigned m_nGesture = 0;  // counts left presses
    EditObserver m_editObserver;
    // The edit in progress: what it touches, its records before, what it
    // added; kept until it is complete.
    std::unique_ptr<CWfEditChange> m_edit;
    unsigned m_editGesture = 0;
    std::vector<CDrawObject*> m_editChanged;  // before[i] is m_editChanged[i]'s
    std::vector<CDrawObject*> m_editAdded;
    std::unordered_set<const CDrawObject*> m_editNoted;
    // The element the name box was opened for, and its record then.
    CDrawObject* m_pNameBoxElement = nullptr;
    std::string m_strNameBoxBefore;
    // The content last pasted and how many times in a row, for the offset.
    std::string m_strLastPasted;
    int m_nPasteCount = 0;

    // A desktop host's gestures are on; the point the next paste goes to.
    bool m_bEditorGestures = false;
    std::function<void()> m_zoomObserver;
    bool m_bPasteAtSet = false;
    CPoint m_ptPasteAt;

    DECLARE_MESSAGE_MAP()

private:
    bool InPicture(const CDrawObject* element, bool selectionOnly) const;
    // White where the client area shows past the picture's corner.
    void WhitenPastCorner(CDC& dc, CSize client, CPoint corner);
    // The host's gestures, each true when it took the event.
    bool ModifierPress(UINT flags, CPoint logical);
    bool ZoomPress(UINT flags, CPoint client);
    bool ZoomMove(UINT flags, CPoint client);
    bool ZoomRelease(UINT flags, CPoint client);
    // The door's parts (CWfDesignerViewDoor.cpp).
    void EndEdit();
    // EndEdit's steps: where each changed and added element stands now;
    // the changed ones' records before and after, paired; the pairs in
    // route order.
    std::unordered_map<const CDrawObject*, std::size_t> PlacesOfEdited() const;
    void PairChangedRecords(CWfEditChange& change,
                            std::unordered_map<const CDrawObject*, std::size_t>& places);
    static void SortPairsByPlace(CWfEditChange& change);
    void DropEdit();
    // Notes an element changed already, with its record from before.
    void NoteChangedFrom(CDrawObject* element, std::string before);
    void ForgetDoomed(const std::unordered_set<const CDrawObject*>& doomed);
    std::unordered_set<const CDrawObject*> WithTheirLines(
        const std::vector<CDrawObject*>& elements) const;
    // Everything the view keeps about elements, before the route is replaced.
    void ForgetEverything();
    bool ElementsAt(const std::vector<CWfEditChange::Record>& records,
                    std::vector<CDrawObject*>& out) const;
    void PutBack(const std::vector<CWfEditChange::Record>& records);
    // Deletes the selection as an edit of the kind (Delete, Cut).
    void DeleteSelection(EditKind kind);

    // The parts of the press, move and release handlers, one per gesture.
    bool PlaceNodeAt(CPoint logical);
    void PressCanvas(CPoint logical);
    void PressElement(CDrawObject& hit, CPoint logical);
    void PreviewLineDrag(CPoint logical, CPoint client);
    void PreviewLinePoint(CPoint logical);
    void MoveOneNode(CPoint logical);
    void MoveGroup(CPoint logical);
    void FinishLine(CDrawObject* target);
    void ConnectNodes(CDrawObject* start, CDrawObject* target);
    void FinishLineDrag();
    void FinishLinePoint(CPoint logical);
    void FinishBand(CPoint logical);
    void FinishGroupMove();
    // Ends a group move without ending its selection (right press, node mode).
    void EndGroupMove();
    // Leaves a sticky line's drawing mode, or ends any other gesture and
    // clears the flags: what choosing another item or a right press does.
    void LeaveStickyLineOrClear();
    // The cursor over the client area for the active item.
    HCURSOR ClientCursor() const;
    // The zoom mode back to off, with the arrow at once if it was on.
    void ZoomModeOff();
    CPoint ToLogical(CPoint client);
    // The client rectangle in screen coordinates, the mouse held inside it.
    void ConfineCursor();
    void RecordScrollPosition();

private:
    // The designer's strokes over the elements, in logical units: the
    // white erasing strokes of a line being bent, then the selection
    // rectangle or the rubber line.
    void DrawGestures(CDC& dc);
    // Everything DrawGestures reads: while it stays, the strokes are drawn
    // the same (the focus line's end nodes draw as the route says).
    using GestureKey = std::array<std::intptr_t, 19>;
    GestureKey KeyOfGestures() const;
    // After a mouse step: invalidates the pixels the next paint draws
    // otherwise (the moved elements' old and new boxes with their lines,
    // the gesture's strokes), or the whole client when that is not known.
    void InvalidateDrawn();
    // The window shows the last paint, at the mapping it has now: what is
    // invalid is narrowed to what changed since (nothing, after a zoom
    // that painted at once).
    void RevalidateShown();
    // The visible logical corner at the current scale and scroll position.
    CPoint VisibleCorner();
    // The client pixel before which the picture is painted, on both axes
    // (a few pixels short of where it ends).
    CPoint PictureEdge();
    // After a scroll from device position before, when the picture ended
    // at edge: invalidates the pixels moved in from past that end.
    void InvalidateUnpainted(CPoint edge, CPoint before);

    CWfVisiblePainter m_painter;
    // The window's surface write count after its last paint (SurfaceWrites).
    std::uint64_t m_keptWrites = 0;
    GestureKey m_keptGestures{};  // the strokes the last window paint drew
};
