#pragma once
// A work node: an operation or a work step, drawn as a picture with its
// name as a caption above or below it.
#include "model/CDrawObject.h"

class CDrawWorkNode : public CDrawObject {
    DECLARE_DYNCREATE(CDrawWorkNode)
    friend class CDrawProcess;
    friend class C3DWfDataAdapter;

public:
    enum TextPosition { TP_ABOVE = 0, TP_BELOW = 1 };

    CDrawWorkNode();
    CDrawWorkNode(GenericDocument2* document, GenericValue2* value);
    explicit CDrawWorkNode(JsonTake record)
        : CDrawObject(std::move(record)), m_rect(0, 0, 36, 36) {}
    ~CDrawWorkNode() override = default;

    // Location := p, then the rectangle is offset by p itself (this places a
    // rectangle kept at the origin).
    void SetLocation(CPoint p);
    CPoint GetLocation() const { return m_ptLocation; }
    // Rectangle := r, location := its top-left; the picture is reloaded at
    // the rectangle's size.
    void SetRect(const CRect& r);
    CRect GetRect() const override { return m_rect; }
    int IsSelected(CPoint p) override { return m_rect.PtInRect(p) ? 1 : 0; }
    void Move(CPoint from, CPoint to) override;
    void SetType(const std::u16string& type) override;

    void SetTextPosition(LONG position);
    LONG GetTextPosition() const;

    void LoadImageW() { LoadCustomImage(); }
    void Draw(CDC* pDC) override { Draw(pDC, nullptr, nullptr); }
    void Draw(CDC* pDC, CDrawTemplate* pTemplate, CDrawProcess* pProcess);

    void PrevSave() override;
    void CreateFromObject() override;
    // What CreateFromObject reads, from the record's values found already
    // (null: no such member), for a loader that looks up a record's members
    // in one pass.
    void CreateFromMembers(const GenericValue2* size, const GenericValue2* location,
                           const GenericValue2* rectShape);
    // What a load for saving reads of the picture: an "image" that is not
    // an object is added or refused as ImageName does.
    void CheckImage(const GenericValue2* image) {
        if (!image || !image->IsObject()) ImageName();
    }

    const CBitmap& GetBitmap() const { return m_bitmap; }

protected:
    void Init() override;
    virtual void LoadCustomImage();
    // The picture's file name as the record gives it ("image" of "image");
    // an absent "image" is added as an empty object, and one that is not an
    // object raises, as a picture load does.
    std::u16string ImageName();

    CBitmap m_bitmap;
    CPoint m_ptLocation;
    CRect m_rect;
};
