// The main window: a ruler strip that pans under the mouse and the scroll
// bar.
#pragma once

#include "ui/Forms.h"

class TForm1 : public TForm {
public:
    using TForm::TForm;

    TPanel* PanelBase = nullptr;
    TPanel* Panel1 = nullptr;
    TImage* Image1 = nullptr;
    TScrollBar* ScrollBar1 = nullptr;

    void FormCreate(TObject* Sender);
    void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
    void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ScrollBar1Scroll(TObject* Sender, TScrollCode ScrollCode, int& ScrollPos);
};

extern TForm1* Form1;
extern TRect R;
extern bool Captura;
extern TPoint PuntoCaptura;
