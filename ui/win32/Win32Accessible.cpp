#include "ui/win32/Win32Accessible.h"

#include <oleacc.h>

#include <utility>

namespace ui::win32 {

namespace {

// oleacc, oleaut32 and ole32, loaded when an assistive technology first
// asks: the program imports none of them, and a start-up nobody reads
// loads none.
struct OleFunctions {
    decltype(&CreateStdAccessibleObject) CreateStandard = nullptr;
    decltype(&LresultFromObject) ToLresult = nullptr;
    decltype(&SysAllocString) AllocString = nullptr;
    decltype(&CoInitializeEx) InitializeCom = nullptr;
    bool Loaded() const
    {
        return CreateStandard != nullptr && ToLresult != nullptr && AllocString != nullptr &&
               InitializeCom != nullptr;
    }
};

template <class Fn> Fn Function(const wchar_t* library, const char* name)
{
    HMODULE module = LoadLibraryW(library);
    if (module == nullptr)
        return nullptr;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const OleFunctions& Ole()
{
    static const OleFunctions functions{
        Function<decltype(&CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject"),
        Function<decltype(&LresultFromObject)>(L"oleacc.dll", "LresultFromObject"),
        Function<decltype(&SysAllocString)>(L"oleaut32.dll", "SysAllocString"),
        Function<decltype(&CoInitializeEx)>(L"ole32.dll", "CoInitializeEx"),
    };
    return functions;
}

VARIANT Long(long value)
{
    VARIANT v{};
    v.vt = VT_I4;
    v.lVal = value;
    return v;
}

}  // namespace

// Windows' object for the client area, answering for the pictures itself.
class ClientObject final : public IAccessible {
public:
    ClientObject(ClientAccessibility& owner, IAccessible* standard)
        : Owner_(&owner), Standard_(standard)
    {
    }

    void Disconnect() { Owner_ = nullptr; }

    // ---- IUnknown
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID id, void** out) override
    {
        if (out == nullptr)
            return E_POINTER;
        if (id == __uuidof(IUnknown) || id == __uuidof(IDispatch) || id == __uuidof(IAccessible)) {
            *out = static_cast<IAccessible*>(this);
            AddRef();
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override
    {
        return static_cast<ULONG>(InterlockedIncrement(&References_));
    }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const LONG left = InterlockedDecrement(&References_);
        if (left == 0)
            delete this;
        return static_cast<ULONG>(left);
    }

    // ---- IDispatch: Windows' object's.
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override
    {
        return Standard_->GetTypeInfoCount(count);
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT index, LCID locale, ITypeInfo** info) override
    {
        return Standard_->GetTypeInfo(index, locale, info);
    }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID id, LPOLESTR* names, UINT count, LCID locale,
                                            DISPID* ids) override
    {
        return Standard_->GetIDsOfNames(id, names, count, locale, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID id, LCID locale, WORD flags,
                                     DISPPARAMS* params, VARIANT* result, EXCEPINFO* exception,
                                     UINT* argument) override
    {
        return Standard_->Invoke(member, id, locale, flags, params, result, exception, argument);
    }

    // ---- IAccessible: a picture's child id is answered here, the rest by
    // Windows' object.
    HRESULT STDMETHODCALLTYPE get_accParent(IDispatch** parent) override
    {
        return Standard_->get_accParent(parent);
    }
    HRESULT STDMETHODCALLTYPE get_accChildCount(long* count) override
    {
        if (count == nullptr)
            return E_POINTER;
        *count = Owner_ != nullptr
                     ? Owner_->FirstPictureId() - 1 + static_cast<long>(Owner_->Pictures().size())
                     : 0;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accChild(VARIANT child, IDispatch** out) override
    {
        if (PictureOf(child) == nullptr)
            return Standard_->get_accChild(child, out);
        if (out == nullptr)
            return E_POINTER;
        *out = nullptr;
        return S_FALSE;  // a simple element: named through this object
    }
    HRESULT STDMETHODCALLTYPE get_accName(VARIANT child, BSTR* name) override
    {
        const ClientAccessibility::Picture* picture = PictureOf(child);
        if (picture == nullptr)
            return Standard_->get_accName(child, name);
        if (name == nullptr)
            return E_POINTER;
        *name = Ole().AllocString(picture->Name.c_str());
        return *name != nullptr ? S_OK : E_OUTOFMEMORY;
    }
    HRESULT STDMETHODCALLTYPE get_accValue(VARIANT child, BSTR* value) override
    {
        return PictureOf(child) == nullptr ? Standard_->get_accValue(child, value) : Nothing(value);
    }
    HRESULT STDMETHODCALLTYPE get_accDescription(VARIANT child, BSTR* text) override
    {
        return PictureOf(child) == nullptr ? Standard_->get_accDescription(child, text)
                                           : Nothing(text);
    }
    HRESULT STDMETHODCALLTYPE get_accRole(VARIANT child, VARIANT* role) override
    {
        if (PictureOf(child) == nullptr)
            return Standard_->get_accRole(child, role);
        if (role == nullptr)
            return E_POINTER;
        *role = Long(ROLE_SYSTEM_GRAPHIC);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accState(VARIANT child, VARIANT* state) override
    {
        if (PictureOf(child) == nullptr)
            return Standard_->get_accState(child, state);
        if (state == nullptr)
            return E_POINTER;
        *state = Long(STATE_SYSTEM_READONLY);
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_accHelp(VARIANT child, BSTR* text) override
    {
        return PictureOf(child) == nullptr ? Standard_->get_accHelp(child, text) : Nothing(text);
    }
    HRESULT STDMETHODCALLTYPE get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override
    {
        return PictureOf(child) == nullptr ? Standard_->get_accHelpTopic(file, child, topic)
                                           : Nothing(file);
    }
    HRESULT STDMETHODCALLTYPE get_accKeyboardShortcut(VARIANT child, BSTR* text) override
    {
        return PictureOf(child) == nullptr ? Standard_->get_accKeyboardShortcut(child, text)
                                           : Nothing(text);
    }
    HRESULT STDMETHODCALLTYPE get_accFocus(VARIANT* child) override
    {
        return Standard_->get_accFocus(child);
    }
    HRESULT STDMETHODCALLTYPE get_accSelection(VARIANT* children) override
    {
        return Standard_->get_accSelection(children);
    }
    HRESULT STDMETHODCALLTYPE get_accDefaultAction(VARIANT child, BSTR* text) override
    {
        return PictureOf(child) == nullptr ? Standard_->get_accDefaultAction(child, text)
                                           : Nothing(text);
    }
    HRESULT STDMETHODCALLTYPE accSelect(long flags, VARIANT child) override
    {
        return PictureOf(child) == nullptr ? Standard_->accSelect(flags, child)
                                           : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE accLocation(long* left, long* top, long* width, long* height,
                                          VARIANT child) override
    {
        const ClientAccessibility::Picture* picture = PictureOf(child);
        if (picture == nullptr)
            return Standard_->accLocation(left, top, width, height, child);
        if (left == nullptr || top == nullptr || width == nullptr || height == nullptr)
            return E_POINTER;
        POINT corner{picture->Rect.left, picture->Rect.top};
        ClientToScreen(Owner_->Window(), &corner);
        *left = corner.x;
        *top = corner.y;
        *width = picture->Rect.right - picture->Rect.left;
        *height = picture->Rect.bottom - picture->Rect.top;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accNavigate(long direction, VARIANT start, VARIANT* end) override
    {
        return PictureOf(start) == nullptr ? Standard_->accNavigate(direction, start, end)
                                           : DISP_E_MEMBERNOTFOUND;
    }
    // The child windows lie over the pictures.
    HRESULT STDMETHODCALLTYPE accHitTest(long x, long y, VARIANT* child) override
    {
        const HRESULT hit = Standard_->accHitTest(x, y, child);
        if (hit != S_OK || child == nullptr || child->vt != VT_I4 || child->lVal != CHILDID_SELF ||
            Owner_ == nullptr)
            return hit;
        POINT at{x, y};
        ScreenToClient(Owner_->Window(), &at);
        const auto& pictures = Owner_->Pictures();
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            if (PtInRect(&pictures[i].Rect, at)) {
                *child = Long(Owner_->FirstPictureId() + static_cast<long>(i));
                break;
            }
        }
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE accDoDefaultAction(VARIANT child) override
    {
        return PictureOf(child) == nullptr ? Standard_->accDoDefaultAction(child)
                                           : DISP_E_MEMBERNOTFOUND;
    }
    HRESULT STDMETHODCALLTYPE put_accName(VARIANT child, BSTR name) override
    {
        return PictureOf(child) == nullptr ? Standard_->put_accName(child, name) : E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE put_accValue(VARIANT child, BSTR value) override
    {
        return PictureOf(child) == nullptr ? Standard_->put_accValue(child, value) : E_NOTIMPL;
    }

private:
    ClientAccessibility* Owner_;
    IAccessible* Standard_;
    LONG References_ = 1;

    ~ClientObject() { Standard_->Release(); }

    const ClientAccessibility::Picture* PictureOf(const VARIANT& child) const
    {
        if (Owner_ == nullptr || child.vt != VT_I4)
            return nullptr;
        const long index = child.lVal - Owner_->FirstPictureId();
        const auto& pictures = Owner_->Pictures();
        return index >= 0 && index < static_cast<long>(pictures.size())
                   ? &pictures[static_cast<std::size_t>(index)]
                   : nullptr;
    }

    static HRESULT Nothing(BSTR* text)
    {
        if (text == nullptr)
            return E_POINTER;
        *text = nullptr;
        return S_FALSE;
    }
};

ClientAccessibility::~ClientAccessibility()
{
    if (Object_ != nullptr) {
        Object_->Disconnect();
        Object_->Release();
    }
}

long ClientAccessibility::FirstPictureId() const
{
    // Windows' object counts the child windows as its children, 1 on.
    long windows = 0;
    for (HWND child = GetWindow(Window_, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
        ++windows;
    return windows + 1;
}

void ClientAccessibility::SetPictures(const std::vector<AccessiblePicture>& pictures)
{
    std::vector<Picture> told;
    for (const AccessiblePicture& p : pictures)
        told.push_back(
            {Widen(p.Name), {p.Bounds.Left, p.Bounds.Top, p.Bounds.Right, p.Bounds.Bottom}});
    const std::vector<Picture> before = std::exchange(Pictures_, std::move(told));
    const long first = FirstPictureId();
    for (std::size_t i = 0; i < Pictures_.size() && i < before.size(); ++i) {
        const long id = first + static_cast<long>(i);
        if (Pictures_[i].Name != before[i].Name)
            NotifyWinEvent(EVENT_OBJECT_NAMECHANGE, Window_, OBJID_CLIENT, id);
        if (!EqualRect(&Pictures_[i].Rect, &before[i].Rect))
            NotifyWinEvent(EVENT_OBJECT_LOCATIONCHANGE, Window_, OBJID_CLIENT, id);
    }
    if (Pictures_.size() != before.size())
        NotifyWinEvent(EVENT_OBJECT_REORDER, Window_, OBJID_CLIENT, CHILDID_SELF);
}

LRESULT ClientAccessibility::ObjectFor(WPARAM flags, LPARAM objectId)
{
    if (static_cast<LONG>(objectId) != OBJID_CLIENT || !Ole().Loaded())
        return 0;
    if (Object_ == nullptr) {
        // The object is handed to other processes through COM, on this
        // thread, whose message loop then serves their calls; never ended.
        Ole().InitializeCom(nullptr, COINIT_APARTMENTTHREADED);
        IAccessible* standard = nullptr;
        if (FAILED(Ole().CreateStandard(Window_, OBJID_CLIENT, __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&standard))) ||
            standard == nullptr)
            return 0;
        Object_ = new ClientObject(*this, standard);
    }
    // Where it cannot be handed over, Windows' own object serves.
    const LRESULT handed = Ole().ToLresult(__uuidof(IAccessible), flags, Object_);
    return handed > 0 ? handed : 0;
}

}  // namespace ui::win32
