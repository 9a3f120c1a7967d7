// The application object, which makes the forms and runs the message loop,
// and the screen, which holds what concerns every form at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/Component.h"
#include "ui/Driver.h"
#include "ui/Form.h"
#include "ui/FormClass.h"
#include "ui/Guard.h"

class TScreen {
public:
    TCursor Cursor() const { return Cursor_; }
    // Anything but crDefault overrides the cursor of every control, and
    // shows over the native controls too.
    void SetCursor(TCursor value);
    // The DPI of the primary monitor.
    int PixelsPerInch() const;
    // Every form that exists, oldest first: the application's.
    const std::vector<TForm*>& Forms() const;

private:
    TCursor Cursor_ = crDefault;
};

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // The window system's driver, made by the program's entry from the
    // backend it is linked with (ui::MakeSystemDriver, ui/Backend.h) and
    // handed over before anything else; the application keeps it to the end.
    void UseDriver(std::unique_ptr<ui::SystemDriver> driver);

    void Initialize();
    // Our windows always own their taskbar button, which is what true asks
    // for; the older arrangement with a hidden owner window is not offered.
    bool MainFormOnTaskBar = false;
    std::string Title;
    TForm* MainForm() const { return MainForm_; }
    // The forms CreateForm made that are not yet freed, oldest first.
    const std::vector<TForm*>& FormList() const { return Forms_; }

    // Makes a form of class T (whose stored layout is found through
    // ui::FormClassOf<T>), stores it in `reference` before it is loaded, so
    // that its OnCreate handler can already see it, and makes the first form
    // the main form.
    template <class T> void CreateForm(T*& reference);

    // Shows the main form and runs the message loop until it is closed,
    // then frees every form: nothing made by CreateForm outlives Run.
    void Run();
    void Terminate();
    // Frees every form, then the backend. Runs by itself at program exit.
    void Shutdown();

    // The application-wide error handler: shows the message in the
    // standard error box. The program carries on. Every entry point's
    // ui::Guard reports here from the start.
    void ShowException(const std::string& message);

    // The toolkit the program runs on, as its library reports it at run
    // time ("Qt 6.8.2"); needs no Initialize, and opens no display.
    std::string Toolkit() const;

private:
    // Declared first, so that it outlasts everything that may use it.
    std::unique_ptr<ui::SystemDriver> Driver_;
    TForm* MainForm_ = nullptr;
    std::vector<TForm*> Forms_;
    // A form that cannot be built leaves nothing to run: report and end.
    [[noreturn]] void FailStartup(const std::string& message);
    bool Initialized_ = false;
    void AddForm(TForm* form);
};

extern TApplication* Application;
extern TScreen* Screen;

template <class T> void TApplication::CreateForm(T*& reference)
{
    T* form = TComponent::Create<T>(this);
    reference = form;
    AddForm(form);
    const auto load = [form] { ui::LoadForm(*form, ui::FormClassOf<T>()); };
    if (auto error = ui::ErrorOf([form, &load] { form->CreateFromLayout(load); }))
        FailStartup(*error);
}
