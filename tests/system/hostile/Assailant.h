// Calls the methods of the expert, and of the bags and enumerators that it hands out, in any order and with
// any arguments. It keeps to what no callee could check: a pointer is null or valid, an array is as long as
// its count says, and it releases what it owns exactly once.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tests/system/hostile/Requests.h"

namespace host {

/// How often each method has given each answer.
using Tally = std::map<std::string, std::map<HRESULT, std::size_t>>;

class Assailant {
public:
    /// `items` are the bags of the items to aim at; at least one.
    Assailant(const Expert& expert, const std::vector<Bag>& items, Dice& dice, Tally& tally);

    /// Aims the calls from now on at another expert, with the same names and bags.
    void turnOn(const Expert& expert);

    void callAnything();

    /// Initialize, Uninitialize or SetNotificationHandler, after which the expert may be in any state.
    void callLifeCycle();

private:
    template <class T>
    using Ptr = standin::com::Ptr<T>;

    struct Method {
        std::string name;
        std::function<HRESULT()> call;
    };

    /// The outputs of one call, and the texts that it borrows.
    struct Frame;

    void addReadingMethods();
    void addChangingMethods();
    void addFirmwareMethods();
    void addBagMethods();
    template <class Enumerator>
    void addEnumeratorMethods(const std::string& name, std::vector<Ptr<Enumerator>>& pool);

    void add(std::string name, std::function<HRESULT()> call);
    void run(const Method& method);

    /// Null now and then. Unless it is optional, the call then has to fail.
    template <class T>
    T* required(T* pointer);
    template <class T>
    T* optional(T* pointer);

    const wchar_t* pass(std::wstring text);
    const wchar_t* anyName();
    ULONG anyTagOf(IqvSysPropertyBag4& bag);
    HRESULT inSession(const std::function<HRESULT(const wchar_t* item, const wchar_t* session)>& call);
    HRESULT queryAnything(IUnknown& object);

    const Expert* expert_ = nullptr;
    Dice& dice_;
    Tally& tally_;
    Requests requests_;
    std::vector<Method> methods_;
    Frame* frame_ = nullptr;
    std::vector<ItemId> firmwareItems_;

    // Some of what the expert has handed out, kept for later calls.
    std::vector<Ptr<IqvSysPropertyBag4>> bags_;
    std::vector<Ptr<IqvSysEnumPropertyTag>> tagLists_;
    std::vector<Ptr<IqvSysEnumStringList>> nameLists_;
};

}  // namespace host
