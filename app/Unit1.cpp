#include "app/Unit1.h"

#include "app/Unit1Layout.h"

#include "ruler/Pan.h"
#include "ruler/Ruler.h"

TForm1* Form1 = nullptr;
TRect R;
bool Captura = false;
TPoint PuntoCaptura;

void TForm1::FormCreate(TObject*)
{
    Panel1->SetWidth(ruler::kStripWidth);
    Image1->SetWidth(ruler::kStripWidth);
    // The canvas first: when the strip's bitmap cannot be made, nothing
    // after it happens, R included.
    TCanvas& canvas = *Image1->Canvas();
    R = ruler::kStripRect;
    ruler::PaintRuler(canvas, R);
}

void TForm1::Image1MouseDown(TObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    if (!ruler::StartsDrag(Button, Y))
        return;
    Captura = true;
    PuntoCaptura = TPoint{X, Y};
    Screen->SetCursor(crSizeWE);
}

void TForm1::Image1MouseMove(TObject*, TShiftState, int X, int)
{
    if (!Captura)
        return;
    Panel1->SetLeft(ruler::DragOffset(Panel1->Left(), PuntoCaptura.X, X, PanelBase->Width()));
}

void TForm1::Image1MouseUp(TObject*, TMouseButton Button, TShiftState, int, int)
{
    if (!ruler::EndsDrag(Button))
        return;
    Captura = false;
    Screen->SetCursor(crDefault);
}

void TForm1::ScrollBar1Scroll(TObject*, TScrollCode, int& ScrollPos)
{
    // ScrollPos is where the bar is about to stand; following it, not the
    // position it is leaving, keeps the strip level with the thumb.
    Panel1->SetLeft(ruler::ScrollOffset(ScrollPos));
}

// The names the stored layout binds.
template <> const ui::FormClass<TForm1>& ui::FormClassOf<TForm1>()
{
    static const FormClass<TForm1> cls{
        "TForm1",
        &TForm1Layout(),
        {
            {"PanelBase", &TForm1::PanelBase},
            {"Panel1", &TForm1::Panel1},
            {"Image1", &TForm1::Image1},
            {"ScrollBar1", &TForm1::ScrollBar1},
        },
        {
            {"FormCreate", &TForm1::FormCreate},
            {"Image1MouseDown", &TForm1::Image1MouseDown},
            {"Image1MouseMove", &TForm1::Image1MouseMove},
            {"Image1MouseUp", &TForm1::Image1MouseUp},
            {"ScrollBar1Scroll", &TForm1::ScrollBar1Scroll},
        },
    };
    return cls;
}
