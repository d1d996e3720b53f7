/*
 * Exercises the COM runtime through small test classes. It covers QueryInterface and reference
 * counting on a two-interface object, Guard's translation of thrown exceptions into HRESULTs with
 * error info, connection point rules and lifetimes, and class factory creation with object and
 * lock counts. Every test shares the single ServerModule that TestModule creates, and the
 * object-count checks expect earlier tests to have released their objects. Thing implements
 * IDerived and ISecond, Source wraps one ConnectionPoint and records what it reports, and Sink is
 * an empty object to connect.
 */
#include "com/ComObject.h"
#include "com/ClassFactory.h"
#include "com/ConnectionPoint.h"
#include "com/OleSysError.h"
#include "com/ServerModule.h"

#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace zor::com {
namespace {

// These interface IDs exist only for the tests, which need them to differ from each other and from
// IID_IUnknown.
constexpr GUID IID_IFirst{0x11111111, 0x1111, 0x1111, {1, 1, 1, 1, 1, 1, 1, 1}};
constexpr GUID IID_ISecond{0x22222222, 0x2222, 0x2222, {2, 2, 2, 2, 2, 2, 2, 2}};
constexpr GUID IID_IDerived{0x33333333, 0x3333, 0x3333, {3, 3, 3, 3, 3, 3, 3, 3}};
constexpr GUID IID_IEvents{0x44444444, 0x4444, 0x4444, {4, 4, 4, 4, 4, 4, 4, 4}};

// BaseInterface names the parent interface, and the first test expects a query for IID_IFirst to
// succeed on an object declared with IDerived. The protected destructor keeps code from deleting
// through an interface pointer and leaves lifetime to Release.
class IFirst : public IUnknown {
public:
    using BaseInterface = IUnknown;
    virtual HRESULT Run(std::function<void()> body) = 0;

protected:
    ~IFirst() = default;
};
class IDerived : public IFirst {
public:
    using BaseInterface = IFirst;

protected:
    ~IDerived() = default;
};
class ISecond : public IUnknown {
public:
    using BaseInterface = IUnknown;

protected:
    ~ISecond() = default;
};

} // namespace

// Each specialization ties a test interface type to its ID; they are written in zor::com, outside
// the anonymous namespace, so that they specialize the InterfaceId template the runtime code
// names.
template <>
struct InterfaceId<IFirst> {
    static constexpr const GUID& value = IID_IFirst;
};
template <>
struct InterfaceId<IDerived> {
    static constexpr const GUID& value = IID_IDerived;
};
template <>
struct InterfaceId<ISecond> {
    static constexpr const GUID& value = IID_ISecond;
};

namespace {

// As a function-local static, one module serves every test and is built on first use.
ServerModule& TestModule() {
    static ServerModule module(&IID_IFirst);
    return module;
}

class Thing final : public ComImpl<IDerived, ISecond> {
public:
    // Passing TestModule to ComImpl counts each Thing in that module; destroyed, when given, is
    // set by the destructor so a test can see the object go.
    explicit Thing(bool* destroyed = nullptr) : ComImpl(&TestModule()), destroyed_(destroyed) {}
    ~Thing() override {
        if (destroyed_)
            *destroyed_ = true;
    }
    // Guard runs the body and turns anything it throws into an HRESULT and error info tagged with
    // IID_IFirst, as the second test checks.
    HRESULT Run(std::function<void()> body) override { return Guard(IID_IFirst, body); }

private:
    bool* destroyed_;
};

TEST(ComObject, QueryInterfaceFollowsTheIdentityAndCountingRules) {
    bool destroyed = false;
    ComPtr<IDerived> thing = MakeObject<Thing>(&destroyed);
    EXPECT_EQ(TestModule().ObjectCount(), 1);

    struct Case {
        const char* what;
        GUID iid;
        HRESULT expected;
    };
    const Case cases[] = {
        {"own interface", IID_IDerived, S_OK},       {"base interface", IID_IFirst, S_OK},
        {"second interface", IID_ISecond, S_OK},     {"IUnknown", IID_IUnknown, S_OK},
        {"not offered", IID_IEvents, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // out starts non-null so that the failing case proves QueryInterface writes nullptr.
        void* out = reinterpret_cast<void*>(1);
        EXPECT_EQ(thing->QueryInterface(c.iid, &out), c.expected);
        if (c.expected == S_OK) {
            // AddRef returns the new count: one reference from thing, one from the query and one
            // from this call make 3, and the two releases then undo this call and the query.
            EXPECT_EQ(thing->AddRef(), 3u) << "the query added one reference";
            thing->Release();
            static_cast<IUnknown*>(out)->Release();
        } else {
            EXPECT_EQ(out, nullptr);
        }
    }
    EXPECT_EQ(thing->QueryInterface(IID_IFirst, nullptr), E_POINTER);

    // IUnknown is one pointer whichever interface is asked.
    const ComPtr<ISecond> second = thing.As<ISecond>();
    ASSERT_TRUE(second);
    EXPECT_EQ(IdentityOf(thing.Get()), IdentityOf(second.Get()));
    // The interfaces still sit at different addresses within the object.
    EXPECT_NE(static_cast<void*>(second.Get()), static_cast<void*>(thing.Get()));

    thing.Reset();
    EXPECT_FALSE(destroyed) << "the second reference keeps it";
    // second is const, so the cast is needed to drop its reference before the end of the scope.
    const_cast<ComPtr<ISecond>&>(second).Reset();
    EXPECT_TRUE(destroyed);
    EXPECT_EQ(TestModule().ObjectCount(), 0);
}

TEST(ComObject, GuardTurnsEveryExceptionIntoAFailureWithItsText) {
    struct Case {
        const char* what;
        std::function<void()> body;
        HRESULT expected;
        std::u16string description;
    };
    // Failure codes from OleSysError pass through, and a success code such as S_FALSE becomes
    // E_FAIL. Other exceptions become E_UNEXPECTED, except bad_alloc, and UTF-8 text arrives as
    // UTF-16.
    const Case cases[] = {
        {"engine error with its code", [] { throw OleSysError("Bad index 7", E_INVALIDARG); }, E_INVALIDARG,
         u"Bad index 7"},
        {"engine error without a failure code", [] { throw OleSysError("Odd", S_FALSE); }, E_FAIL, u"Odd"},
        {"standard exception", [] { throw std::out_of_range("List index out of bounds (3)"); }, E_UNEXPECTED,
         u"List index out of bounds (3)"},
        {"UTF-8 text", [] { throw std::runtime_error("Größe"); }, E_UNEXPECTED, u"Größe"},
        {"out of memory", [] { throw std::bad_alloc(); }, E_OUTOFMEMORY, u"Out of memory"},
        {"not an exception class", [] { throw 42; }, E_UNEXPECTED, u"Unknown exception"},
        {"success", [] {}, S_OK, u""},
    };
    const ComPtr<IFirst> thing = MakeObject<Thing>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Stale error info is set before each call, so each case shows that Run replaces it, or
        // clears it on success.
        SetErrorInfo(CreateErrorInfo(IID_ISecond, u"", u"stale text of an earlier call"));
        EXPECT_EQ(thing->Run(c.body), c.expected);
        const ComPtr<IErrorInfo> info = TakeErrorInfo();
        if (c.expected == S_OK) {
            EXPECT_FALSE(info) << "success leaves no description behind";
            continue;
        }
        ASSERT_TRUE(info);
        BString text;
        GUID iid;
        EXPECT_EQ(info->GetDescription(&text), S_OK);
        EXPECT_EQ(info->GetGUID(&iid), S_OK);
        EXPECT_EQ(text, c.description);
        EXPECT_EQ(iid, IID_IFirst);
        EXPECT_EQ(TakeErrorDescription(), u"") << "reading takes the description";
    }
}

// A container with one connection point for IID_IEvents.
class Source final : public ComImpl<IConnectionPointContainer> {
public:
    // The callback receives the newest sink after an advise, the remaining one after an unadvise,
    // and nullptr when none is left; seen records each call.
    explicit Source(std::size_t maxSinks)
        : point_(*this, IID_IEvents, maxSinks, [this](IUnknown* s) { seen.push_back(s); }) {}
    HRESULT FindConnectionPoint(const GUID& iid, IConnectionPoint** point) override {
        // FindConnectionPointIn searches the listed points by interface ID; an ID none of them
        // offers gives CONNECT_E_NOCONNECTION, as the next test shows.
        return FindConnectionPointIn({&point_}, iid, point);
    }
    ConnectionPoint& Point() { return point_; }
    std::vector<IUnknown*> seen;

private:
    ConnectionPoint point_;
};

// An empty object that serves only to be advised and to have its reference count observed.
class Sink final : public ComImpl<ISecond> {};

TEST(ConnectionPoint, AdviseAndUnadviseFollowTheRules) {
    const ComPtr<Source> source = MakeObject<Source>(2);
    ComPtr<IConnectionPoint> point;
    EXPECT_EQ(source->FindConnectionPoint(IID_IFirst, point.Put()), CONNECT_E_NOCONNECTION);
    EXPECT_FALSE(point);
    ASSERT_EQ(source->FindConnectionPoint(IID_IEvents, point.Put()), S_OK);
    EXPECT_EQ(source->RefCount(), 2u) << "the point shares the container's count";
    GUID iid;
    EXPECT_EQ(point->GetConnectionInterface(&iid), S_OK);
    EXPECT_EQ(iid, IID_IEvents);

    const ComPtr<Sink> a = MakeObject<Sink>();
    const ComPtr<Sink> b = MakeObject<Sink>();
    const ComPtr<Sink> c = MakeObject<Sink>();
    // cookieC starts at 7 so the check below can show that a refused advise writes 0.
    std::uint32_t cookieA = 0, cookieB = 0, cookieC = 7;
    struct Step {
        const char* what;
        std::function<HRESULT()> call;
        HRESULT expected;
    };
    // The steps run in order: with a limit of 2 the third sink is refused, and a cookie stops
    // working once it has been unadvised.
    const Step steps[] = {
        {"no sink", [&] { return point->Advise(nullptr, &cookieC); }, E_POINTER},
        {"no cookie slot", [&] { return point->Advise(a.Get(), nullptr); }, E_POINTER},
        {"first", [&] { return point->Advise(a.Get(), &cookieA); }, S_OK},
        {"second", [&] { return point->Advise(b.Get(), &cookieB); }, S_OK},
        {"beyond the limit", [&] { return point->Advise(c.Get(), &cookieC); }, CONNECT_E_ADVISELIMIT},
        {"unknown cookie", [&] { return point->Unadvise(12345); }, CONNECT_E_NOCONNECTION},
        {"undo the first", [&] { return point->Unadvise(cookieA); }, S_OK},
        {"undo it again", [&] { return point->Unadvise(cookieA); }, CONNECT_E_NOCONNECTION},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        EXPECT_EQ(s.call(), s.expected);
    }
    EXPECT_EQ(cookieC, 0u) << "a refused advise hands out no cookie";
    EXPECT_NE(cookieA, 0u);
    EXPECT_NE(cookieA, cookieB);
    // The point holds a reference to each connected sink: b stays at 2, a drops back to 1, and c,
    // being refused, was never held.
    EXPECT_EQ(a->RefCount(), 1u) << "released when disconnected";
    EXPECT_EQ(b->RefCount(), 2u) << "held while connected";
    EXPECT_EQ(c->RefCount(), 1u);
    const std::vector<IUnknown*> expectedSeen{a.Get(), b.Get(), b.Get()};
    EXPECT_EQ(source->seen, expectedSeen) << "newest after advise, the one left after unadvise";

    ASSERT_EQ(point->Unadvise(cookieB), S_OK);
    EXPECT_EQ(source->seen.back(), nullptr);
    EXPECT_TRUE(source->Point().Sinks().empty());
}

TEST(ConnectionPoint, AHeldPointKeepsItsContainerAndTheContainerReleasesItsSinks) {
    const ComPtr<Sink> sink = MakeObject<Sink>();
    ComPtr<IConnectionPoint> point;
    {
        // The source's last outside reference ends with this scope, yet point keeps the container
        // alive for the advise below.
        const ComPtr<Source> source = MakeObject<Source>(1);
        ASSERT_EQ(source->FindConnectionPoint(IID_IEvents, point.Put()), S_OK);
    }
    std::uint32_t cookie = 0;
    ASSERT_EQ(point->Advise(sink.Get(), &cookie), S_OK);
    ComPtr<IConnectionPointContainer> container;
    // GetConnectionPointContainer hands back a counted reference, which must also be released
    // before the container can go.
    ASSERT_EQ(point->GetConnectionPointContainer(container.Put()), S_OK);
    EXPECT_EQ(sink->RefCount(), 2u);
    container.Reset();
    point.Reset();
    EXPECT_EQ(sink->RefCount(), 1u) << "the last release of the container let go of the sink";
}

TEST(ClassFactory, CreatesObjectsAndCountsObjectsAndLocks) {
    ServerModule& module = TestModule();
    // Registers Thing under IID_IDerived as its class ID, and the factory function builds a fresh
    // Thing on each CreateInstance.
    module.AddClass({IID_IDerived, "Thing", "Apartment", [] { return MakeUnknown<Thing>(); }, {}});

    ComPtr<IClassFactory> factory;
    EXPECT_EQ(module.GetClassObject(IID_IEvents, IID_IClassFactory, factory.PutVoid()), CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(module.CanUnloadNow(), S_OK);
    ASSERT_EQ(module.GetClassObject(IID_IDerived, IID_IClassFactory, factory.PutVoid()), S_OK);
    // The factory itself counts as an object of the module, which is why CanUnloadNow reports
    // S_FALSE while it is held.
    EXPECT_EQ(module.ObjectCount(), 1);
    EXPECT_EQ(module.CanUnloadNow(), S_FALSE) << "a host holding a factory will call the server again";

    ComPtr<ISecond> object;
    const ComPtr<Sink> outer = MakeObject<Sink>();
    // Aggregation is refused outright, and a request for an interface Thing lacks fails without
    // leaving an object counted.
    EXPECT_EQ(factory->CreateInstance(outer.Get(), IID_ISecond, object.PutVoid()), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IEvents, object.PutVoid()), E_NOINTERFACE);
    EXPECT_FALSE(object);
    EXPECT_EQ(module.ObjectCount(), 1) << "an object without the interface is not kept";

    ASSERT_EQ(factory->CreateInstance(nullptr, IID_ISecond, object.PutVoid()), S_OK);
    EXPECT_EQ(module.ObjectCount(), 2);
    factory.Reset();
    EXPECT_EQ(module.CanUnloadNow(), S_FALSE) << "the object still lives";
    object.Reset();
    EXPECT_EQ(module.CanUnloadNow(), S_OK);
    ASSERT_EQ(module.GetClassObject(IID_IDerived, IID_IClassFactory, factory.PutVoid()), S_OK);

    struct Step {
        bool lock;
        HRESULT expected;
        long locks;
    };
    // Each step checks the result and the lock count after it: two locks and two unlocks follow,
    // and then an extra unlock is refused with E_UNEXPECTED while the count stays at 0.
    const Step steps[] = {
        {true, S_OK, 1}, {true, S_OK, 2}, {false, S_OK, 1}, {false, S_OK, 0}, {false, E_UNEXPECTED, 0},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(factory->LockServer(s.lock), s.expected);
        EXPECT_EQ(module.LockCount(), s.locks);
    }

    // A lock outlives the factory that took it.
    ASSERT_EQ(factory->LockServer(true), S_OK);
    factory.Reset();
    // The lock taken through the released factory still blocks unloading until a new factory of
    // the same class unlocks it.
    EXPECT_EQ(module.CanUnloadNow(), S_FALSE);
    ASSERT_EQ(module.GetClassObject(IID_IDerived, IID_IClassFactory, factory.PutVoid()), S_OK);
    EXPECT_EQ(factory->LockServer(false), S_OK);
    factory.Reset();
    EXPECT_EQ(module.CanUnloadNow(), S_OK);
}

} // namespace
} // namespace zor::com
