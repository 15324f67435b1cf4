// The class-name registry and serialized fields: names, kinship, factories, field order, and
// how each field type reads from JSON, with the one error line a bad value gives.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include "engine/core/ClassInfo.h"
#include "engine/core/FieldCodec.h"
#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {

// Declares fields but is no registered class, so the codec handles it as a nested value inside
// another class's JSON. The defaulted equality lets the tests compare a whole record in one
// expectation.
struct CoreTestRecord {
    int count = 0;
    std::string label = "none";
    static void DeclareFields(FieldList<CoreTestRecord>& fields) {
        fields.Add("count", &CoreTestRecord::count).Add("label", &CoreTestRecord::label);
    }
    friend bool operator==(const CoreTestRecord&, const CoreTestRecord&) = default;
};

// Stored in JSON as its number: the codec tests read 2 as Third and expect the text "Second" to be
// refused.
enum class CoreTestMode : int { First = 0, Second = 1, Third = 2 };

// Middle link of the kinship chain. CoreTestDerived and CoreTestNamed both derive from it, which
// gives the tests a parent, a child and a pair of siblings to tell apart.
class CoreTestBase : public Behaviour {
    ENGINE_CLASS(CoreTestBase, Behaviour)

public:
    int baseValue = 1;
    static void DeclareFields(FieldList<CoreTestBase>& fields) { fields.Add("baseValue", &CoreTestBase::baseValue); }
};

// Carries one field for each kind of value the codec tests cover. Many defaults differ from zero
// or empty, so a failed read that reset a field instead of leaving it alone would show.
class CoreTestDerived : public CoreTestBase {
    ENGINE_CLASS(CoreTestDerived, CoreTestBase)

public:
    bool flag = false;
    int count = 3;
    // The narrow unsigned type gives the codec a range smaller than int to enforce: 255 must be
    // read, while 256 and -1 must be refused rather than wrapped.
    std::uint8_t small = 7;
    std::int64_t big = 0;
    CoreTestMode mode = CoreTestMode::First;
    float speed = 1.5f;
    double precise = 0.25;
    std::string title = "untitled";
    std::vector<int> list{1, 2};
    CoreTestRecord record;
    Ref<Component> target;
    // Narrower than target, so the same reference can suit one field and not the other: "probe" is
    // accepted for target and refused here.
    Ref<CoreTestBase> typedTarget;

    // The order of these calls is the order OwnFields reports, and a test compares the full list
    // of names, so a new field must be added there too. The inherited baseValue is left out
    // because CoreTestBase declares it itself.
    static void DeclareFields(FieldList<CoreTestDerived>& fields) {
        fields.Add("flag", &CoreTestDerived::flag)
            .Add("count", &CoreTestDerived::count)
            .Add("small", &CoreTestDerived::small)
            .Add("big", &CoreTestDerived::big)
            .Add("mode", &CoreTestDerived::mode)
            .Add("speed", &CoreTestDerived::speed)
            .Add("precise", &CoreTestDerived::precise)
            .Add("title", &CoreTestDerived::title)
            .Add("list", &CoreTestDerived::list)
            .Add("record", &CoreTestDerived::record)
            .Add("target", &CoreTestDerived::target)
            .Add("typedTarget", &CoreTestDerived::typedTarget);
    }
};

// The pure virtual method means no instance can exist, which lets the tests check how the factory
// and AddComponent answer for a class that cannot be made.
class CoreTestAbstract : public Behaviour {
    ENGINE_CLASS(CoreTestAbstract, Behaviour)

public:
    virtual void Act() = 0;
};

namespace named {
// The prefix in its registered name is the string given to the macro, "CoreTests", and not the C++
// namespace, which is called named.
class CoreTestNamed : public CoreTestBase {
    ENGINE_CLASS_IN("CoreTests", CoreTestNamed, CoreTestBase)
};
}  // namespace named

ENGINE_REGISTER(CoreTestBase);
ENGINE_REGISTER(CoreTestDerived);
ENGINE_REGISTER(CoreTestAbstract);
ENGINE_REGISTER(named::CoreTestNamed);

namespace {

using ClassRegistryTest = CoreTest;

TEST_F(ClassRegistryTest, ClassesAreFoundByTheirOwnNames) {
    struct Case {
        const char* lookup;
        const ClassInfo* expected;
    };
    // A class with a prefix is found by its full name and by its short name. The null cases show
    // that case matters, that a prefix is not ignored when the class has none, and that C++
    // qualification is not understood.
    for (const Case c : {Case{"CoreTestBase", &CoreTestBase::StaticClass()},
                         Case{"CoreTestDerived", &CoreTestDerived::StaticClass()},
                         Case{"CoreTests.CoreTestNamed", &named::CoreTestNamed::StaticClass()},
                         Case{"CoreTestNamed", &named::CoreTestNamed::StaticClass()},
                         Case{"GameObject", &GameObject::StaticClass()},
                         Case{"Transform", &Transform::StaticClass()},
                         Case{"Behaviour", &Behaviour::StaticClass()},
                         Case{"coretestbase", nullptr},
                         Case{"CoreTests.CoreTestBase", nullptr},
                         Case{"engine::coretest::CoreTestBase", nullptr},
                         Case{"", nullptr}}) {
        // Names the lookup in any failure message, since all cases share the one expectation
        // below.
        SCOPED_TRACE(c.lookup);
        EXPECT_EQ(ClassRegistry::Find(c.lookup), c.expected);
    }
    EXPECT_EQ(CoreTestDerived::StaticClass().Name(), "CoreTestDerived");
    EXPECT_EQ(CoreTestDerived::StaticClass().FullName(), "CoreTestDerived");
    EXPECT_EQ(named::CoreTestNamed::StaticClass().Name(), "CoreTestNamed");
    EXPECT_EQ(named::CoreTestNamed::StaticClass().FullName(), "CoreTests.CoreTestNamed");
    EXPECT_EQ(TypeName<CoreTestDerived>(), "CoreTestDerived");
    // The class is already in the registry, so a second registration must report false.
    EXPECT_FALSE(ClassRegistry::Register(CoreTestDerived::StaticClass())) << "registering again is a no-op";
}

TEST_F(ClassRegistryTest, IsAFollowsTheBaseChain) {
    const ClassInfo& derived = CoreTestDerived::StaticClass();
    const ClassInfo& base = CoreTestBase::StaticClass();
    // The chain starts with the class itself: IsA is true for the same class as well as for each
    // ancestor up to Object.
    for (const ClassInfo* ancestor : {&derived, &base, &Behaviour::StaticClass(), &Component::StaticClass(), &Object::StaticClass()})
        EXPECT_TRUE(derived.IsA(*ancestor)) << ancestor->Name();
    EXPECT_FALSE(base.IsA(derived));
    EXPECT_FALSE(derived.IsA(GameObject::StaticClass()));
    // Sharing CoreTestBase as a parent is not enough, because a sibling is not on the path from
    // derived up to the root.
    EXPECT_FALSE(derived.IsA(named::CoreTestNamed::StaticClass()));
    EXPECT_EQ(derived.Base(), &base);
    EXPECT_EQ(Object::StaticClass().Base(), nullptr);
}

TEST_F(ClassRegistryTest, FactoriesMakeTheExactClassAndAddComponentUsesThem) {
    // The caller owns the new object through the unique_ptr, and no GameObject is involved at this
    // point.
    std::unique_ptr<Object> made = CoreTestDerived::StaticClass().Create();
    ASSERT_NE(made, nullptr);
    // Comparing addresses checks for the exact class. An IsA test would also pass if the factory
    // made some further derived class.
    EXPECT_EQ(&made->GetClass(), &CoreTestDerived::StaticClass());
    EXPECT_TRUE(CoreTestAbstract::StaticClass().IsAbstract());
    EXPECT_EQ(CoreTestAbstract::StaticClass().Create(), nullptr);

    GameObject* object = GameObject::Create("holder");
    // Goes from a name in text to a live component, the path that needs the registry, the factory
    // and AddComponent to agree.
    Component* added = object->AddComponent(*ClassRegistry::Find("CoreTestDerived"));
    ASSERT_NE(added, nullptr);
    // A lookup by base class finds the derived component, while the lookup for the sibling class
    // two lines down must find nothing.
    EXPECT_EQ(object->GetComponent<CoreTestBase>(), added);
    EXPECT_EQ(object->GetComponent<CoreTestDerived>(), added);
    EXPECT_EQ(object->GetComponent<named::CoreTestNamed>(), nullptr);
    // An abstract class yields a null component and an error line that names the class, so callers
    // have to check the result.
    EXPECT_EQ(object->AddComponent(CoreTestAbstract::StaticClass()), nullptr);
    ExpectLog(LogLevel::Error, 1, "CoreTestAbstract");
}

TEST_F(ClassRegistryTest, FieldsKeepDeclarationOrderAndBasesKeepTheirOwn) {
    std::vector<std::string> names;
    // OwnFields holds just what the class itself declared, so neither baseValue nor enabled may
    // appear in this list.
    for (const FieldInfo& field : CoreTestDerived::StaticClass().OwnFields()) names.push_back(field.name);
    EXPECT_EQ(names, (std::vector<std::string>{"flag", "count", "small", "big", "mode", "speed", "precise", "title",
                                               "list", "record", "target", "typedTarget"}));
    ASSERT_EQ(CoreTestBase::StaticClass().OwnFields().size(), 1u);
    // FindField, unlike OwnFields, also searches the ancestors: baseValue comes from the direct
    // base and enabled from further up. It does not look down, so the base class cannot see flag.
    EXPECT_NE(CoreTestDerived::StaticClass().FindField("baseValue"), nullptr);
    EXPECT_NE(CoreTestDerived::StaticClass().FindField("enabled"), nullptr);
    EXPECT_EQ(CoreTestDerived::StaticClass().FindField("missing"), nullptr);
    EXPECT_EQ(CoreTestBase::StaticClass().FindField("flag"), nullptr);
}

// Resolves local ids from a table the test fills, as a content file's ids would.
class TableContext : public ReadContext {
public:
    // An unknown id both records an error on the context and returns null. The error is what ends
    // up as the log line for the field being read.
    Object* ResolveLocal(const std::string& localId) override {
        auto it = objects.find(localId);
        if (it != objects.end()) return it->second;
        Error("no object with local id '" + localId + "'");
        return nullptr;
    }
    // Fails for any GUID, as the table holds local ids only.
    Object* ResolveGuid(const std::string& guid) override {
        Error("no asset with GUID " + guid);
        return nullptr;
    }
    // Plain pointers that own nothing; the fixture fills the table with objects it has created.
    std::map<std::string, Object*> objects;
};

class FieldCodecTest : public CoreTest {
protected:
    // The order of the AddComponent calls matters. A reference to holder stands for its first
    // matching component, so subject must be added before other for typedTarget to resolve to
    // subject. Templates are used, so no hooks run on these objects.
    FieldCodecTest() {
        holder = GameObject::CreateTemplate("holder");
        subject = holder->AddComponent<CoreTestDerived>();
        probe = holder->AddComponent<Probe>();
        other = holder->AddComponent<CoreTestBase>();
        context.file = "Prefabs/Holder.prefab.json";
        // Has no CoreTestBase component, which makes it a reference that resolves to an object but
        // still cannot fill typedTarget.
        bare = GameObject::CreateTemplate("bare");
        context.objects = {{"probe", probe}, {"other", other}, {"holder", holder}, {"bare", bare}};
    }
    // Reads only the fields CoreTestDerived declares itself. The pointer is given as the class
    // that declared the fields; a key such as baseValue would not be among them.
    bool Read(const Json& json) {
        return ReadFields(CoreTestDerived::StaticClass().OwnFields(), static_cast<CoreTestDerived*>(subject), json, context);
    }

    GameObject* holder = nullptr;
    GameObject* bare = nullptr;
    CoreTestDerived* subject = nullptr;
    Probe* probe = nullptr;
    CoreTestBase* other = nullptr;
    TableContext context;
};

TEST_F(FieldCodecTest, GoodValuesOfEveryTypeAreRead) {
    // Uses values at the edge of their types: 255 is the largest std::uint8_t and
    // -9223372036854775808 the smallest std::int64_t. The title holds a non-ASCII letter to check
    // that UTF-8 text comes through unchanged.
    ASSERT_TRUE(Read(Json::parse(R"({
        "flag": true, "count": -5, "small": 255, "big": -9223372036854775808, "mode": 2,
        "speed": 2.25, "precise": 1e-300, "title": "héllo", "list": [4, 5, 6],
        "record": {"count": 2, "label": "x"}, "target": {"ref": "probe"}, "typedTarget": {"ref": "other"}
    })")));
    EXPECT_TRUE(subject->flag);
    EXPECT_EQ(subject->count, -5);
    EXPECT_EQ(subject->small, 255);
    EXPECT_EQ(subject->big, std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(subject->mode, CoreTestMode::Third);
    EXPECT_FLOAT_EQ(subject->speed, 2.25f);
    EXPECT_DOUBLE_EQ(subject->precise, 1e-300);
    EXPECT_EQ(subject->title, "héllo");
    EXPECT_EQ(subject->list, (std::vector<int>{4, 5, 6}));
    EXPECT_EQ(subject->record, (CoreTestRecord{2, "x"}));
    EXPECT_EQ(subject->target.Get(), probe);
    EXPECT_EQ(subject->typedTarget.Get(), other);
    EXPECT_EQ(context.ErrorCount(), 0);

    // A reference to a game object stands for its first component of the field's class.
    ASSERT_TRUE(Read(Json::parse(R"({"target": {"ref": "holder"}, "typedTarget": {"ref": "holder"}})")));
    // The transform is the holder's first component and target accepts any Component, so it wins.
    // For typedTarget the first match is subject, since CoreTestDerived is a CoreTestBase and was
    // added before other.
    EXPECT_EQ(subject->target.Get(), &holder->GetTransform());
    EXPECT_EQ(subject->typedTarget.Get(), subject);

    // Null empties a reference, a whole number is accepted for a float, and an empty array
    // replaces the list. An empty object, by contrast, sets no members, so the record keeps the 2
    // and "x" from the first read.
    ASSERT_TRUE(Read(Json::parse(R"({"target": null, "speed": 3, "list": [], "record": {}})")));
    EXPECT_TRUE(subject->target.IsEmpty());
    EXPECT_FLOAT_EQ(subject->speed, 3.0f);
    EXPECT_TRUE(subject->list.empty());
    EXPECT_EQ(subject->record, (CoreTestRecord{2, "x"})) << "an empty record changes nothing";
}

TEST_F(FieldCodecTest, AccessorAndBaseFieldsReadThroughTheirOwnClasses) {
    const FieldInfo* enabled = CoreTestDerived::StaticClass().FindField("enabled");
    ASSERT_NE(enabled, nullptr);
    // The object is passed as Behaviour, the class that declares enabled, because a field must be
    // given a pointer of its own declaring class. The result is checked through GetEnabled.
    ASSERT_TRUE(enabled->read(static_cast<Behaviour*>(subject), Json(false), context));
    EXPECT_FALSE(subject->GetEnabled());
    const FieldInfo* base = CoreTestDerived::StaticClass().FindField("baseValue");
    ASSERT_TRUE(base->read(static_cast<CoreTestBase*>(subject), Json(9), context));
    EXPECT_EQ(subject->baseValue, 9);
}

TEST_F(FieldCodecTest, ABadValueIsOneErrorLineNamingFileAndFieldAndTheDefaultStays) {
    struct Case {
        const char* json;
        const char* path;  // the field path the line must name
    };
    // Each entry has a single fault. 3000000000 is above the int maximum of 2147483647, and
    // 9223372036854775808 is one more than std::int64_t can hold. Paths use a dot for a record
    // member and a zero-based index for a list element, so the "x" in [1, "x", 3] is list[1]. An
    // empty key gives an empty path, or "record." inside the record.
    const std::vector<Case> cases{
        {R"({"flag": 1})", "flag"},
        {R"({"count": "3"})", "count"},
        {R"({"count": 2.5})", "count"},
        {R"({"count": 3000000000})", "count"},
        {R"({"count": -3000000000})", "count"},
        {R"({"small": 256})", "small"},
        {R"({"small": -1})", "small"},
        {R"({"big": 9223372036854775808})", "big"},
        {R"({"mode": "Second"})", "mode"},
        {R"({"speed": "fast"})", "speed"},
        {R"({"speed": null})", "speed"},
        {R"({"title": 5})", "title"},
        {R"({"list": {"a": 1}})", "list"},
        {R"({"list": [1, "x", 3]})", "list[1]"},
        {R"({"record": [1]})", "record"},
        {R"({"record": {"count": true}})", "record.count"},
        {R"({"record": {"colour": 1}})", "record.colour"},
        {R"({"target": 5})", "target"},
        {R"({"target": {"ref": "missing"}})", "target"},
        {R"({"target": {"ref": 3}})", "target"},
        {R"({"target": {"ref": "probe", "guid": "x"}})", "target"},
        {R"({"typedTarget": {"ref": "probe"}})", "typedTarget"},
        {R"({"typedTarget": {"ref": "bare"}})", "typedTarget"},
        {R"({"unknownField": 1})", "unknownField"},
        {R"({"": 1})", ""},
        {R"({"record": {"": 1}})", "record."},
    };
    WriteContext defaultsWriter;
    // Taken before any bad value is read, so each case can be compared with the untouched state.
    const Json defaults = WriteFields(CoreTestDerived::StaticClass().OwnFields(), subject, defaultsWriter);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        EXPECT_FALSE(Read(Json::parse(c.json)));
        // Must be an ASSERT, since the lines below index the first entry and would read past the
        // end of an empty log.
        ASSERT_EQ(log->Entries().size(), 1u);
        // For the list case this gives "Prefabs/Holder.prefab.json: field 'list[1]': ". The
        // wording after it is left free.
        const std::string expectedStart = "Prefabs/Holder.prefab.json: field '" + std::string(c.path) + "': ";
        EXPECT_EQ(log->Entries()[0].level, LogLevel::Error);
        EXPECT_EQ(log->Entries()[0].text.substr(0, expectedStart.size()), expectedStart) << log->Entries()[0].text;
        // Empties the log so that the count of one holds for the next case as well.
        log->Clear();
        WriteContext write;
        // Writing all fields again catches a partial change too: after [1, "x", 3] the list must
        // still be 1, 2, not just 1.
        EXPECT_EQ(WriteFields(CoreTestDerived::StaticClass().OwnFields(), subject, write), defaults);
    }
}

// A false result means that some field failed, not that nothing was applied. The bad title stands
// between two good fields, so reading must carry on past it.
TEST_F(FieldCodecTest, GoodFieldsNextToABadOneStillApply) {
    EXPECT_FALSE(Read(Json::parse(R"({"count": 8, "title": [], "flag": true})")));
    ExpectLog(LogLevel::Error, 1, "field 'title'");
    EXPECT_EQ(subject->count, 8);
    EXPECT_TRUE(subject->flag);
    EXPECT_EQ(subject->title, "untitled");
}

// A float field given a number beyond float range must not turn into infinity.
TEST_F(FieldCodecTest, AFloatBeyondItsRangeIsRejected) {
    // 1e300 is a valid double but far above the float maximum of about 3.4e38, so the check has to
    // happen before narrowing.
    EXPECT_FALSE(Read(Json::parse(R"({"speed": 1e300})")));
    ExpectLog(LogLevel::Error, 1, "field 'speed'");
    EXPECT_FLOAT_EQ(subject->speed, 1.5f);
}

TEST_F(FieldCodecTest, WrittenFieldsReadBackToTheSameValues) {
    subject->flag = true;
    subject->count = 42;
    subject->mode = CoreTestMode::Second;
    // 0.1 has no exact binary form, which makes it a good test of precision. The copy is later
    // compared with EXPECT_EQ, so the value must survive the trip through JSON bit for bit.
    subject->speed = 0.1f;
    subject->title = "copy";
    subject->list = {9};
    subject->record = {7, "r"};
    subject->target = probe;
    WriteContext write;
    const Json written = WriteFields(CoreTestDerived::StaticClass().OwnFields(), subject, write);

    // Starts from the defaults, so each field changed above can only match if it was really
    // written and read back.
    CoreTestDerived* copy = holder->AddComponent<CoreTestDerived>();
    ASSERT_TRUE(ReadFields(CoreTestDerived::StaticClass().OwnFields(), copy, written, context));
    // Comparing the JSON of both objects covers every declared field, including those not set
    // above, such as small and precise.
    EXPECT_EQ(WriteFields(CoreTestDerived::StaticClass().OwnFields(), copy, write), written);
    EXPECT_EQ(copy->target.Get(), probe);
    EXPECT_EQ(copy->speed, 0.1f);

    // A handle to an object destroyed meanwhile is an error, not a dangling reference.
    const Json handle = written["target"];
    // The handle was valid when it was written and was read successfully above, so the destruction
    // is the only thing that can make the next read fail.
    Object::DestroyImmediate(probe);
    EXPECT_FALSE(ReadFields(CoreTestDerived::StaticClass().OwnFields(), copy, Json{{"target", handle}}, context));
    ExpectLog(LogLevel::Error, 1, "field 'target'");
}

}  // namespace
}  // namespace engine::coretest
