// The interfaces of the configuration-storage runtime through which changes are observed.
#pragma once

#include <windows.h>

struct IqvsClass : IUnknown {
    static constexpr IID kIid{0x5C81D7B9, 0x20E4, 0x4A6F, {0x93, 0xD8, 0x7A, 0xB0, 0xE4, 0x56, 0x1C, 0xF2}};

    virtual HRESULT STDMETHODCALLTYPE GetID(GUID* id) = 0;
};

struct IqvsObject : IUnknown {
    static constexpr IID kIid{0xF43DF302, 0xFF3D, 0x11D2, {0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02}};

    virtual HRESULT STDMETHODCALLTYPE GetID(GUID* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetClass(IqvsClass** objectClass) = 0;
};

/// Called on the storage's own thread, one call at a time. Batches may nest.
struct IqvsStorageObserver : IUnknown {
    static constexpr IID kIid{0xF43DF305, 0xFF3D, 0x11D2, {0xBF, 0xF4, 0x00, 0x60, 0x97, 0xB7, 0x80, 0x02}};

    virtual HRESULT STDMETHODCALLTYPE OnBatchBegin() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnBatchEnd() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnStorageOpened() = 0;
    virtual HRESULT STDMETHODCALLTYPE OnObjectAdded(IUnknown* storage, IqvsObject* object) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnObjectRemoved(IUnknown* storage, const GUID* id) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnObjectModified(IUnknown* storage, IqvsObject* object) = 0;
    virtual HRESULT STDMETHODCALLTYPE OnStorageClosed() = 0;
};

struct IqvsConfiguration : IUnknown {
    static constexpr IID kIid{0x93F60A27, 0xD84B, 0x4B51, {0x86, 0xC2, 0xE1, 0x9D, 0x37, 0x50, 0xAB, 0x48}};

    virtual HRESULT STDMETHODCALLTYPE Reserved3() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved4() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved5() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved6() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved7() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved8() = 0;
    virtual HRESULT STDMETHODCALLTYPE Reserved9() = 0;
    /// Reports the objects whose class is of type `classId`. The observer is held while it is subscribed.
    virtual HRESULT STDMETHODCALLTYPE Subscribe(ULONG kind, const GUID& classId,
                                                IqvsStorageObserver* observer) = 0;
};

struct IqvsUnsubscribe : IUnknown {
    static constexpr IID kIid{0xEC7418F8, 0x7827, 0x4C35, {0xB9, 0x30, 0x6B, 0x94, 0x99, 0xA0, 0x31, 0x5A}};

    /// Ends `count` subscriptions of the observer. Ending its last one waits for a call in flight.
    virtual HRESULT STDMETHODCALLTYPE Unsubscribe(IqvsStorageObserver* observer, ULONG count) = 0;
};
