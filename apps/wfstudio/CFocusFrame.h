#pragma once
// The keyboard's place on the canvas: a dotted frame round the node that
// Tab or an Alt+arrow went to, drawn over what the designer painted, for
// as long as that node is the one selected and the canvas has the
// keyboard. Transparent for the mouse; it is drawn anew with the canvas,
// so it follows every scroll and zoom.
#include <QWidget>

#include <string>

class CWfDesignerView;

class CFocusFrame : public QWidget {
    Q_OBJECT
public:
    CFocusFrame(CWfDesignerView& view, QWidget* viewport);

    // The element the keyboard went to, by identifier ("" for none).
    void Follow(const std::u16string& id);
    // Where the frame shows in the viewport now; empty when it does not.
    QRect Frame() const;

    static constexpr int kMargin = 8;  // pixels between the element and the frame, clear of the handles

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    CWfDesignerView& m_view;
    std::u16string m_id;
};
