#pragma once
// One workflow in memory: the element records in drawing order (which is
// also the designer's hit-test priority). The container owns its elements,
// creates nodes and lines from items, finds them by identifier, deletes a
// node together with its lines and numbers the nodes on two serial counters.
#include <list>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "foundation/CStringHelper.h"
#include "model/CDrawLine.h"
#include "model/CDrawWorkNode.h"
#include "model/CGeneralObject.h"

class CWFItemObject;

class CDrawProcess : public CGeneralObject {
    DECLARE_DYNCREATE(CDrawProcess)
public:
    using ElementList = std::list<CDrawObject*>;

    CDrawProcess() = default;
    ~CDrawProcess() override;

    // 1 when appended, 0 when the element was already held.
    int AddElement(CDrawObject* element);
    // Appends an element that no container holds yet (a loader's new ones)
    // without asking whether it is held.
    void AppendNewElement(CDrawObject* element);
    // 1 when the element was held (a node takes its lines with it), else 0.
    int DeleteElement(CDrawObject* element);
    void RemoveAllElement();
    // Hands every element over to the caller, who then owns them, and leaves
    // the container empty (a fragment read into a scratch container moves
    // into the designer's this way).
    ElementList ReleaseAllElements();
    // Frees the elements of the set in one walk of the list (no lines are
    // added to it: the caller names every element that goes).
    void DeleteElements(const std::unordered_set<const CDrawObject*>& doomed);
    // Puts elements no container holds at their places, given ascending:
    // each place counts the elements before it once all are in.
    void InsertElements(const std::vector<std::pair<std::size_t, CDrawObject*>>& placed);
    // Takes every element and the serial counters of the other container,
    // which is left empty; what this one held is freed first.
    void Adopt(CDrawProcess& other);
    // First element in list order whose "id" equals the text; null if none.
    CDrawObject* FindObjByID(const std::u16string& id) const;

    LONG CreateDrawWorkNode(CWFItemObject* item, const CString& name, const CPoint& centre, UINT id,
                            CDrawWorkNode*& out, const CComBSTR& unused = CComBSTR());
    // Creates a line unless a line between the two nodes exists already, in
    // either direction (out is then left unchanged). The line is not added to
    // the container: the caller completes it and calls AddElement.
    LONG CreateDrawLine(const CString& name, CDrawObject* start, CDrawObject* end,
                        const CString& id, CDrawLine*& out);
    // Re-establishes the serial counters, and the serial numbers of nodes that
    // have none, after a load.
    void InitSerialNo();
    // What InitSerialNo reads of a node: a load reads it while the node's
    // record is at hand, and hands over every node it loaded, in the order
    // they were added, instead of a second pass over a route larger than the
    // caches.
    struct SerialOfNode {
        CDrawWorkNode* node;
        LONG type;
        bool present;
        LONG serial;
    };
    static SerialOfNode ReadSerialOf(CDrawWorkNode* node);
    // The same from the record's "__objecttype__" and "SerialNo" values
    // found already (null: no such member).
    static SerialOfNode ReadSerialOf(CDrawWorkNode* node, const GenericValue2* type,
                                     const GenericValue2* serial);
    void InitSerialNo(const std::vector<SerialOfNode>& nodes);

    const ElementList& GetAllElements() const { return m_listElement; }
    bool Contains(const CDrawObject* element) const;

    // The lines that end at / start at the node, appended in list order.
    void GetInLine(CDrawObject* node, ElementList& lines) const;
    void GetOutLine(CDrawObject* node, ElementList& lines) const;
    // Moves the element to the end of the list, so it is drawn over the
    // others and hit first among equals drawn later.
    void MoveElement2Top(CDrawObject* element);
    LONG UploadCustomFile() { return 0; }
    // 1 when the lines form no directed cycle, 0 when they do.
    int CheckCycle() const;

    LONG GetOperationSerial() const { return m_nOperationSerial; }
    LONG GetStepSerial() const { return m_nStepSerial; }

private:
    ElementList m_listElement;
    // Membership index of m_listElement, so that appending n elements
    // "unless present" stays linear. Elements appended as new are indexed
    // when membership is next asked: a route that is loaded, checked and
    // saved never needs the index.
    mutable std::unordered_set<const CDrawObject*> m_members;
    mutable size_t m_nUnindexed = 0;  // elements at the end of the list not in m_members
    LONG m_nOperationSerial = 0;
    LONG m_nStepSerial = 0;
};
