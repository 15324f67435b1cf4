/*
 * Checks that Instantiate makes a live, independent copy of a GameObject tree: references inside
 * the tree lead to the copies, those outside keep their target, and state that is no field starts
 * afresh. MakeLiveRig builds a tree with both kinds of reference, which most tests copy and
 * inspect by hand. One test adds a component with many field shapes and compares the trees through
 * PlaceWriter and ExpectSameSerialized, which turn references inside into places so that both
 * trees should write the same text. The others cover scenes and parents, activation, templates and
 * refused or reported input.
 */
#include "engine/content/Instantiate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "engine/content/ObjectFields.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Scene.h"
#include "engine/core/MathJson.h"
#include "tests/engine/content/ContentTestSupport.h"

namespace engine::contenttest {
namespace {

// Fields of every shape a copy must carry: records and lists of records holding references,
// math values, an accessor with a side effect, a reference through an interface.
struct ITagged {
    // Makes the interface polymorphic. It does not derive from Object, so a Ref to it has to find
    // its way from interface to object.
    virtual ~ITagged() = default;
};

// ITagged is the second base, so its part normally lies at another address than the Component
// part. A copied reference must be converted between the two, not carried over as a bare address.
class TaggedPart : public Component, public ITagged {
    ENGINE_CLASS_IN("ContentTest", TaggedPart, Component)
};

// Holds references at two depths, one directly and more in a list; Rigging uses it both as a
// single field and as list elements, so remapping has to go down through all of these.
struct Joint {
    Ref<Transform> bone;
    float weight = 1;
    std::vector<Ref<GameObject>> extras;
    // Left out of DeclareFields, so a copy should show the default 0 whatever the original holds.
    int notAField = 0;
    static void DeclareFields(FieldList<Joint>& fields) {
        fields.Add("bone", &Joint::bone).Add("weight", &Joint::weight).Add("extras", &Joint::extras);
    }
};

class Rigging : public Behaviour {
    ENGINE_CLASS_IN("ContentTest", Rigging, Behaviour)

public:
    // "_limit" is reached through its getter and setter, the other fields through member pointers,
    // so one component tries both ways of copying.
    static void DeclareFields(FieldList<Rigging>& fields) {
        fields.Add("_main", &Rigging::_main)
            .Add("_joints", &Rigging::_joints)
            .Add("_offset", &Rigging::_offset)
            .Add("_turn", &Rigging::_turn)
            .Add("_curve", &Rigging::_curve)
            .Add("_names", &Rigging::_names)
            .Add("_settings", &Rigging::_settings)
            .Add("_tagged", &Rigging::_tagged)
            .AddAccessor("_limit", &Rigging::GetLimit, &Rigging::SetLimit);
    }
    float GetLimit() const { return _limit; }
    // Counts its calls so that a test can tell a value that came through the setter from one
    // stored directly in _limit. Limits outside 0 to 10 are pulled to the nearer end: 12 becomes
    // 10.
    void SetLimit(float limit) {
        _limit = std::clamp(limit, 0.0f, 10.0f);
        ++limitSets;
    }

    Joint _main;
    std::vector<Joint> _joints;
    Vector3 _offset;
    Quaternion _turn;
    AnimationCurve _curve;
    std::vector<std::string> _names;
    Ref<Settings> _settings;
    Ref<ITagged> _tagged;
    float _limit = 1;
    int limitSets = 0;  // run-time state, no field
    int runState = 0;   // likewise
};

// Writes references into the tree under `root` by their place in it ("Arm/Hand#2": the third
// component of Root/Arm/Hand), so that an original and its copy serialize alike exactly when
// the copy's references inside point at the matching copies; references outside stay handles.
class PlaceWriter final : public WriteContext {
public:
    // The root goes in as "." and not by name, because "Root" and "Root(Clone)" would otherwise
    // make every place differ between the two trees.
    explicit PlaceWriter(const GameObject& root) { Index(root, "."); }
    // A target found in the tree becomes its place; null and targets outside take the base
    // encoding, which must then match between original and copy because both point at the same
    // thing.
    Json EncodeRef(const Object* target) override {
        if (target != nullptr)
            if (const auto it = _places.find(target); it != _places.end()) return Json{{"place", it->second}};
        return WriteContext::EncodeRef(target);
    }

private:
    // Enters the object, its components by index and then its children, so a reference to any of
    // them can be placed. The tree is read once, at construction: objects added later have no
    // place. Siblings need different names, or they would share one.
    void Index(const GameObject& object, const std::string& place) {
        _places[&object] = place;
        // Index 0 is the Transform, so on an arm with Transform, Probe and Marker the Marker is
        // "./Arm#2".
        for (std::size_t i = 0; i < object.Components().size(); ++i) _places[object.Components()[i]] = place + "#" + std::to_string(i);
        for (const Transform* child : object.GetTransform().Children()) Index(*child->GetGameObject(), place + "/" + child->GetName());
    }
    std::map<const Object*, std::string> _places;
};

// Each pair of objects: names (but the root's), switches, layers, component classes and every
// serialized field.
void ExpectSameSerialized(const GameObject& original, const GameObject& copy, PlaceWriter& originalPlaces, PlaceWriter& copyPlaces,
                          bool isRoot) {
    SCOPED_TRACE(original.GetName());
    // The root alone gains "(Clone)"; names below it stay as they are, which is what lets places
    // match.
    EXPECT_EQ(copy.GetName(), isRoot ? original.GetName() + "(Clone)" : original.GetName());
    EXPECT_EQ(copy.ActiveSelf(), original.ActiveSelf());
    EXPECT_EQ(copy.GetLayer(), original.GetLayer());
    // Guards the indexing below. A failed ASSERT returns from this call only, so the caller goes
    // on with the next child.
    ASSERT_EQ(copy.Components().size(), original.Components().size());
    for (std::size_t i = 0; i < original.Components().size(); ++i) {
        const Component& from = *original.Components()[i];
        const Component& to = *copy.Components()[i];
        // Compares the address of the class info, which two components of one class share. It
        // comes before the fields because comparing the text of different classes would say
        // little.
        ASSERT_EQ(&to.GetClass(), &from.GetClass());
        // Each side is written with the places of its own tree. A reference in the copy that still
        // led to the original would be missing from copyPlaces, come out as a handle and make the
        // texts differ.
        EXPECT_EQ(WriteObjectFields(to, copyPlaces).dump(), WriteObjectFields(from, originalPlaces).dump()) << from.GetClass().Name();
    }
    const auto& children = original.GetTransform().Children();
    // Checked before GetChild is called with the original's indexes.
    ASSERT_EQ(copy.GetTransform().ChildCount(), static_cast<int>(children.size()));
    for (std::size_t i = 0; i < children.size(); ++i)
        ExpectSameSerialized(*children[i]->GetGameObject(), *copy.GetTransform().GetChild(static_cast<int>(i))->GetGameObject(),
                             originalPlaces, copyPlaces, false);
}

class InstantiateTest : public ContentTest {
protected:
    // Root(Probe) -> Arm(Probe, Marker, layer 3) -> Hand(inactive, Probe); Probe fields point
    // inside (peer, anchor, list) and outside (target, settings) the hierarchy.
    struct Rig {
        GameObject* root;
        GameObject* arm;
        GameObject* hand;
        GameObject* outside;
    };
    // Builds the tree first and sets the references last, since they run both ways between
    // objects: the root's Probe names the arm's and the arm's names the root's. A copier that
    // remapped while still creating objects would meet targets with no copy yet.
    Rig MakeLiveRig() {
        Rig rig{};
        rig.outside = GameObject::Create("Outside");
        rig.root = GameObject::Create("Root");
        rig.arm = GameObject::Create("Arm");
        rig.hand = GameObject::Create("Hand");
        rig.arm->GetTransform().SetParent(&rig.root->GetTransform());
        rig.hand->GetTransform().SetParent(&rig.arm->GetTransform());
        rig.arm->SetLayer(3);
        rig.hand->SetActive(false);
        auto* rootProbe = rig.root->AddComponent<Probe>();
        auto* armProbe = rig.arm->AddComponent<Probe>();
        auto* marker = rig.arm->AddComponent<Marker>();
        auto* handProbe = rig.hand->AddComponent<Probe>();
        rootProbe->_peer = armProbe;
        rootProbe->_anchor = &rig.hand->GetTransform();
        rootProbe->_target = rig.outside;
        // Two targets inside, a null and one outside. The null has to keep its slot, or the
        // outside Transform would move from index 3 to 2.
        rootProbe->_list = {Ref<Component>(marker), Ref<Component>(handProbe), nullptr, Ref<Component>(rig.outside->GetComponent<Transform>())};
        rootProbe->_hp = 77;
        rootProbe->_label = "rig";
        rootProbe->_stats = {Stat{"s", 4}};
        armProbe->_peer = rootProbe;
        // A component pointing at its own GameObject, and below a Probe pointing at itself: the
        // shortest loops a copy has to close.
        armProbe->_target = rig.arm;  // itself
        marker->_any = rig.root;
        marker->_tag = 9;
        handProbe->_peer = handProbe;
        // The component's own switch, apart from its object's active flag set above; a copy has to
        // carry both.
        handProbe->SetEnabled(false);
        return rig;
    }
};

TEST_F(InstantiateTest, RemapsReferencesInsideAndKeepsThoseOutside) {
    Rig rig = MakeLiveRig();
    GameObject* copy = Instantiate(*rig.root);
    ASSERT_NE(copy, nullptr);
    ExpectNoErrors();

    EXPECT_EQ(copy->GetName(), "Root(Clone)");
    ASSERT_EQ(copy->GetTransform().ChildCount(), 1);
    GameObject* arm = copy->GetTransform().GetChild(0)->GetGameObject();
    ASSERT_EQ(arm->GetTransform().ChildCount(), 1);
    GameObject* hand = arm->GetTransform().GetChild(0)->GetGameObject();
    EXPECT_EQ(arm->GetName(), "Arm");
    EXPECT_EQ(hand->GetName(), "Hand");
    EXPECT_EQ(arm->GetLayer(), 3);
    EXPECT_FALSE(hand->ActiveSelf());
    // Were this the same object, the name and layer checks above would pass without any copy
    // having been made.
    EXPECT_NE(arm, rig.arm);

    auto* rootProbe = copy->GetComponent<Probe>();
    auto* armProbe = arm->GetComponent<Probe>();
    auto* marker = arm->GetComponent<Marker>();
    auto* handProbe = hand->GetComponent<Probe>();
    ASSERT_TRUE(rootProbe && armProbe && marker && handProbe);
    // Inside: to the copies.
    EXPECT_EQ(rootProbe->_peer.Get(), armProbe);
    EXPECT_EQ(rootProbe->_anchor.Get(), &hand->GetTransform());
    // Asserted, because the lines below index the list.
    ASSERT_EQ(rootProbe->_list.size(), 4u);
    EXPECT_EQ(rootProbe->_list[0].Get(), marker);
    EXPECT_EQ(rootProbe->_list[1].Get(), handProbe);
    EXPECT_EQ(rootProbe->_list[2].Get(), nullptr);
    EXPECT_EQ(armProbe->_peer.Get(), rootProbe);
    EXPECT_EQ(armProbe->_target.Get(), arm);
    // The field is a Ref to the base Object and its target is the copied root, so remapping goes
    // by the object pointed at, not by the field's declared type.
    EXPECT_EQ(marker->_any.Get(), copy);
    EXPECT_EQ(handProbe->_peer.Get(), handProbe);
    // Outside: the same objects.
    EXPECT_EQ(rootProbe->_target.Get(), rig.outside);
    EXPECT_EQ(rootProbe->_list[3].Get(), &rig.outside->GetTransform());
    // Values and the enabled switch.
    EXPECT_EQ(rootProbe->_hp, 77);
    EXPECT_EQ(rootProbe->_label, "rig");
    ASSERT_EQ(rootProbe->_stats.size(), 1u);
    EXPECT_EQ(rootProbe->_stats[0].value, 4);
    EXPECT_EQ(marker->_tag, 9);
    EXPECT_FALSE(handProbe->GetEnabled());
    // The original is untouched.
    EXPECT_EQ(rig.root->GetComponent<Probe>()->_peer.Get(), rig.arm->GetComponent<Probe>());
    // Component order on each object is kept: Transform, Probe, Marker.
    ASSERT_EQ(arm->Components().size(), 3u);
    EXPECT_EQ(arm->Components()[1], armProbe);
    EXPECT_EQ(arm->Components()[2], marker);
}

// A copy serializes exactly as its original with references inside the tree moved to the
// copies: what writing the original's fields and reading them into the copy gave.
TEST_F(InstantiateTest, ACopySerializesAsItsOriginalWithReferencesInsideRemapped) {
    // Gives the rig a reference to a loaded asset, which lies outside the tree and so must be
    // shared, not copied.
    Write("Assets/Resources/Config/Main.asset", R"({"guid": "{G2}", "class": "ContentTest.Settings"})");
    auto* settings = Store().Load<Settings>("Config/Main");
    ASSERT_NE(settings, nullptr);
    Rig rig = MakeLiveRig();
    // Referenced from a list and then destroyed before the copy, so that the original holds a
    // handle whose target is gone.
    GameObject* gone = GameObject::Create("Gone");
    auto* rigging = rig.arm->AddComponent<Rigging>();
    auto* tagged = rig.hand->AddComponent<TaggedPart>();
    // The extras cover a target inside, one outside and one about to be destroyed; the trailing 5
    // goes to notAField.
    rigging->_main = Joint{&rig.hand->GetTransform(), 0.25f, {rig.root, rig.outside, gone}, 5};
    rigging->_joints = {Joint{&rig.outside->GetTransform(), 2, {rig.hand}, 6}, Joint{nullptr, 3, {}, 7}};
    rigging->_offset = {1, -2, 3.5f};
    rigging->_turn = Quaternion::Euler(10, 20, 30);
    rigging->_curve = AnimationCurve({Keyframe{0, 1, 0, 0}, Keyframe{1, 2, 0.5f, 0.5f}});
    rigging->_names = {"a", "b"};
    rigging->_settings = settings;
    rigging->_tagged = tagged;
    // Goes through the setter, so _limit is 4 as the range allows.
    rigging->SetLimit(4);
    rigging->runState = 9;
    rig.arm->GetTransform().SetLocalPosition({0, 2, 0});
    rig.arm->GetTransform().SetLocalEulerAngles({0, 45, 0});
    rig.hand->GetTransform().SetLocalScale({1, 2, 3});
    // No frame runs in this test, so the object has to be destroyed at once for its handle to be
    // dead when Instantiate reads it.
    Object::DestroyImmediate(gone);

    GameObject* copy = Instantiate(*rig.root);
    ASSERT_NE(copy, nullptr);
    ExpectNoErrors();
    // Both indexes are built after the copying, from finished trees; they hold addresses and so
    // need the trees to stay as they are until the comparison is done.
    PlaceWriter originalPlaces(*rig.root);
    PlaceWriter copyPlaces(*copy);
    ExpectSameSerialized(*rig.root, *copy, originalPlaces, copyPlaces, true);

    // The same, spelled out for the record and the interface, and what is no field.
    auto* copied = copy->GetTransform().GetChild(0)->GetGameObject()->GetComponent<Rigging>();
    ASSERT_NE(copied, nullptr);
    GameObject* hand = copy->GetTransform().GetChild(0)->GetChild(0)->GetGameObject();
    EXPECT_EQ(copied->_main.bone.Get(), &hand->GetTransform());
    // The dead reference keeps its slot as null instead of shortening the list.
    ASSERT_EQ(copied->_main.extras.size(), 3u);
    EXPECT_EQ(copied->_main.extras[0].Get(), copy);
    EXPECT_EQ(copied->_main.extras[1].Get(), rig.outside);
    EXPECT_EQ(copied->_main.extras[2].Get(), nullptr);
    // The original holds 5 here, so 0 shows that records are copied by their declared fields and
    // not as whole values.
    EXPECT_EQ(copied->_main.notAField, 0);
    EXPECT_EQ(copied->_joints[0].bone.Get(), &rig.outside->GetTransform());
    EXPECT_EQ(copied->_tagged.Get(), hand->GetComponent<TaggedPart>());
    EXPECT_EQ(copied->_settings.Get(), settings);
    // The original holds 9; the copy keeps what its own construction gave it.
    EXPECT_EQ(copied->runState, 0);
    // One call for one field: the copy starts at 0 and its limit arrives through SetLimit exactly
    // once.
    EXPECT_EQ(copied->limitSets, 1);
}

TEST_F(InstantiateTest, CopyIsLiveInTheActiveSceneOrUnderTheParent) {
    Rig rig = MakeLiveRig();
    Scene* active = GetRuntime().Scenes().GetActiveScene();
    GameObject* copy = Instantiate(*rig.root);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->IsTemplate());
    EXPECT_EQ(copy->GetScene(), active);
    // A copy without a parent is added at the end of the scene's roots.
    EXPECT_EQ(active->RootObjects().back(), copy);
    // No frame has run, so Awake was called before Instantiate returned.
    EXPECT_EQ(copy->GetComponent<Probe>()->awakeCount, 1);

    // With a parent given, the copy becomes its last child instead of a scene root.
    GameObject* under = Instantiate(*rig.root, &rig.outside->GetTransform());
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(under->GetTransform().GetParent(), &rig.outside->GetTransform());
    EXPECT_EQ(rig.outside->GetTransform().GetChild(rig.outside->GetTransform().ChildCount() - 1), &under->GetTransform());
    EXPECT_TRUE(under->ActiveInHierarchy());
    ExpectNoErrors();
}

TEST_F(InstantiateTest, InactiveCopyWakesOnlyWhenActivated) {
    Rig rig = MakeLiveRig();
    // The copy takes over the inactive flag, so its hooks must hold back although it is already in
    // the scene.
    rig.root->SetActive(false);
    GameObject* copy = Instantiate(*rig.root);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->ActiveSelf());
    auto* probe = copy->GetComponent<Probe>();
    EXPECT_EQ(probe->awakeCount, 0);
    EXPECT_EQ(probe->enableCount, 0);
    // Both hooks run inside this call, once each; the counts below are read with no frame between.
    copy->SetActive(true);
    EXPECT_EQ(probe->awakeCount, 1);
    EXPECT_EQ(probe->enableCount, 1);
    // The inactive grandchild still waits.
    GameObject* hand = copy->GetTransform().GetChild(0)->GetChild(0)->GetGameObject();
    // Hand carries its own inactive flag from the rig, so switching on the root above it does not
    // make it active.
    EXPECT_EQ(hand->GetComponent<Probe>()->awakeCount, 0);
    ExpectNoErrors();
}

TEST_F(InstantiateTest, TemplatesStayInertAndEachCopyIsIndependent) {
    // "root" and "p" are ids within this file that "ref" points to, while "guid" reaches another
    // asset. Eye's Marker refers to a component on its parent, so the references cross objects
    // before any copy is made.
    Write("Assets/Resources/Prefabs/Unit.prefab", R"({"guid": "{G1}", "root": {"name": "Unit", "id": "root", "components": [
        {"class": "ContentTest.Probe", "id": "p", "fields": {"_target": {"ref": "root"}, "_settings": {"guid": "{G2}"}, "_hp": 3}}],
        "children": [{"name": "Eye", "active": false, "components": [{"class": "ContentTest.Marker", "fields": {"_any": {"ref": "p"}}}]}]}})");
    Write("Assets/Resources/Config/Main.asset", R"({"guid": "{G2}", "class": "ContentTest.Settings"})");
    auto* unit = Store().Load<GameObject>("Prefabs/Unit");
    ASSERT_NE(unit, nullptr);
    GameObject* first = Instantiate(*unit);
    GameObject* second = Instantiate(*unit);
    ASSERT_TRUE(first && second);
    ExpectNoErrors();

    EXPECT_TRUE(unit->IsTemplate());
    // Two copies have been made by now, and still the template's own Probe has not woken.
    EXPECT_EQ(unit->GetComponent<Probe>()->awakeCount, 0);
    EXPECT_EQ(first->GetName(), "Unit(Clone)");
    auto* probe = first->GetComponent<Probe>();
    EXPECT_EQ(probe->awakeCount, 1);
    EXPECT_EQ(probe->_target.Get(), first);
    // Loading the path again gives the very instance the copy refers to: assets are shared among
    // copies.
    EXPECT_EQ(probe->_settings.Get(), Store().Load<Settings>("Config/Main"));
    EXPECT_EQ(first->GetTransform().GetChild(0)->GetGameObject()->GetComponent<Marker>()->_any.Get(), probe);
    // The second copy refers to itself, neither to the template nor to the first copy.
    EXPECT_EQ(second->GetComponent<Probe>()->_target.Get(), second);
    // Changed in one copy to show that the other and the template keep the 3 from the file.
    probe->_hp = 100;
    EXPECT_EQ(second->GetComponent<Probe>()->_hp, 3);
    EXPECT_EQ(unit->GetComponent<Probe>()->_hp, 3);
    // A copy of a copy is named by what it copies.
    GameObject* third = Instantiate(*first);
    ASSERT_NE(third, nullptr);
    // The suffix is added to the source's name as it stands, even when that already ends in
    // "(Clone)".
    EXPECT_EQ(third->GetName(), "Unit(Clone)(Clone)");
}

TEST_F(InstantiateTest, ComponentOverloadReturnsTheMatchingComponentOfTheCopy) {
    Rig rig = MakeLiveRig();
    auto* armMarker = rig.arm->GetComponent<Marker>();
    // Copies the component's whole GameObject and returns the new Marker, so a caller can hold a
    // component and still spawn its object.
    Marker* copy = Instantiate(*armMarker);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, armMarker);
    EXPECT_EQ(copy->GetGameObject()->GetName(), "Arm(Clone)");
    // The arm's copy is a root now; its reference to the original's parent stays outside.
    EXPECT_EQ(copy->GetGameObject()->GetTransform().GetParent(), nullptr);
    // In the first test this field was remapped, since the root was part of the copy. What counts
    // as inside depends on where the copying starts.
    EXPECT_EQ(copy->_any.Get(), rig.root);
    EXPECT_EQ(copy->_tag, 9);
    ExpectNoErrors();
}

TEST_F(InstantiateTest, RefusesATemplateParent) {
    Write("Assets/Resources/Prefabs/Unit.prefab", R"({"guid": "{G1}", "root": {"name": "Unit"}})");
    auto* unit = Store().Load<GameObject>("Prefabs/Unit");
    GameObject* live = GameObject::Create("Live");
    ASSERT_NE(unit, nullptr);
    // A live object may not hang under a template, so the call returns null and logs one line
    // naming both.
    EXPECT_EQ(Instantiate(*live, &unit->GetTransform()), nullptr);
    ExpectErrors({"Instantiate: can't put a copy of Live under Unit, a template"});
}

// Without ENGINE_CLASS a subclass reports its base's class info, so a copy would silently be
// the base; that is called out.
TEST_F(InstantiateTest, ComponentWithoutItsOwnClassInfoIsReported) {
    class Unregistered : public Probe {};
    GameObject* live = GameObject::Create("Live");
    // Attached as a ready-made object, so the component's C++ type is Unregistered while its class
    // info says Probe.
    live->AttachComponent(CurrentObjects().Create<Unregistered>());
    GameObject* copy = Instantiate(*live);
    // The mismatch is reported but does not stop the copy.
    ASSERT_NE(copy, nullptr);
    ExpectErrors({"Instantiate: a component of Live has no ENGINE_CLASS of its own; copied as Probe"});
}

}  // namespace
}  // namespace engine::contenttest
