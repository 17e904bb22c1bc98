// The object model the shell's dialog objects are written against, our own:
// GUIDs, result codes, reference-counted interfaces found by QueryInterface, the
// thread's last error, objects made by class identifier, and the platform version.
//
// Interfaces declare their methods in the platform's published order, base
// interfaces first, so that "method n" of an interface means the same here as on
// the platform. A call through an interface that cannot be made (no interface)
// gives no value and leaves last error 5; a made call gives its result code.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace platform::shell {

using HRESULT = int32_t;
using DWORD = uint32_t;

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_NOTIMPL = int32_t(0x80004001);
constexpr HRESULT E_NOINTERFACE = int32_t(0x80004002);
constexpr HRESULT E_POINTER = int32_t(0x80004003);
constexpr HRESULT E_FAIL = int32_t(0x80004005);
constexpr HRESULT E_INVALIDARG = int32_t(0x80070057);
constexpr HRESULT REGDB_E_CLASSNOTREG = int32_t(0x80040154);
// The result of an operation the user cancelled (HRESULT_FROM_WIN32(ERROR_CANCELLED)).
constexpr HRESULT HRESULT_ERROR_CANCELLED = int32_t(0x800704C7);
constexpr int32_t ERROR_ACCESS_DENIED = 5;

constexpr bool SUCCEEDED(HRESULT hr) { return hr >= 0; }

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    std::array<uint8_t, 8> Data4{};

    bool operator==(const GUID &) const = default;

    // The braced 38-character form only, letter case ignored.
    static std::optional<GUID> parse(const QString &text);
    // The braced form in upper case.
    QString toString() const;
    // The four little-endian 32-bit words the GUID is stored as.
    static GUID fromWords(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3);
};

// A GUID written in the source; the text must be well formed.
GUID guid(const char *text);

// The thread's last system error.
void SetLastError(int32_t code);
int32_t GetLastError();

class IUnknown {
public:
    virtual HRESULT QueryInterface(const GUID &iid, void **object) = 0;
    // The new count. A count is signed: taking one from 0 gives -1.
    virtual int32_t AddRef() = 0;
    virtual int32_t Release() = 0;

protected:
    ~IUnknown() = default;
};

extern const GUID IID_IUnknown;

// An object of one interface that counts its references and ends with the last.
template <class Interface>
class ComObject : public Interface {
public:
    explicit ComObject(const GUID &iid) : iid_(iid) {}

    HRESULT QueryInterface(const GUID &iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        *object = nullptr;
        if (iid != IID_IUnknown && iid != iid_)
            return E_NOINTERFACE;
        AddRef();
        *object = static_cast<Interface *>(this);
        return S_OK;
    }
    int32_t AddRef() override { return ++count_; }
    int32_t Release() override
    {
        const int32_t left = --count_;
        if (left == 0)
            delete this;
        return left;
    }

protected:
    virtual ~ComObject() = default;

private:
    GUID iid_;
    int32_t count_ = 1;
};

// Calls one method of an interface: no value and last error 5 when there is no interface.
template <class Interface, class Call>
std::optional<HRESULT> CallInterface(Interface *object, Call &&call)
{
    if (!object) {
        SetLastError(ERROR_ACCESS_DENIED);
        return std::nullopt;
    }
    return std::forward<Call>(call)(*object);
}

// Asks an object for one of its interfaces: the interface (a reference the caller
// owns) or nullptr.
template <class Interface>
Interface *queryInterface(IUnknown *object, const GUID &iid)
{
    void *result = nullptr;
    if (!object || object->QueryInterface(iid, &result) != S_OK)
        return nullptr;
    return static_cast<Interface *>(result);
}

// Holds one reference and releases it at its end.
template <class Interface>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller owned.
    explicit ComPtr(Interface *owned) : object_(owned) {}
    ComPtr(const ComPtr &other) : object_(other.object_)
    {
        if (object_)
            object_->AddRef();
    }
    ComPtr(ComPtr &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
    ComPtr &operator=(ComPtr other) noexcept
    {
        std::swap(object_, other.object_);
        return *this;
    }
    ~ComPtr() { reset(); }

    void reset()
    {
        if (auto *object = std::exchange(object_, nullptr))
            object->Release();
    }
    Interface *get() const { return object_; }
    Interface *operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }
    // A slot for a call that hands out a reference; what it held is released first.
    Interface **put()
    {
        reset();
        return &object_;
    }
    // Gives the reference to the caller.
    Interface *detach() { return std::exchange(object_, nullptr); }

private:
    Interface *object_ = nullptr;
};

// Classes of objects, made by class identifier. A factory returns a new object
// holding one reference. Tests install scripted objects under the platform's
// class identifiers; without one, the item dialogs are the layer's own.
using ClassFactory = std::function<IUnknown *()>;
void registerClass(const GUID &clsid, ClassFactory factory);
void unregisterClass(const GUID &clsid);
// REGDB_E_CLASSNOTREG when the class is unknown, E_NOINTERFACE when the object
// has no such interface.
HRESULT CoCreateInstance(const GUID &clsid, const GUID &iid, void **object);

// The version the platform reports to programs: 10.0 unless a test set another.
struct PlatformVersion {
    uint32_t major = 10;
    uint32_t minor = 0;
};
PlatformVersion GetVersionEx();
void setPlatformVersion(PlatformVersion version);

} // namespace platform::shell
