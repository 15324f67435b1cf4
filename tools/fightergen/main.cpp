// The content build step for the shipped fighters: expands the compact description
// (fighters.json beside this file) into the fighter templates and the body parts' settings
// assets, or, with --check, compares the shipped files with what it would write (a test runs
// the check, so an edit of the description without regenerating fails).
// Usage: fightergen DESCRIPTION CONTENT_DIR [--check]
// Every fighter is the same body at its own scale: a root with the fighter's components, the
// upright main capsule, and under it the jointed parts (hips a direct child of the main part,
// every limb under the part it hangs from). GUIDs are derived from the project paths, so a
// rerun writes the same bytes.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using json = nlohmann::ordered_json;

// These folders are part of the paths GuidFor hashes, so changing one moves the files and also
// gives each asset under it a new GUID.
constexpr const char* FightersFolder = "Assets/Prefabs/Fighters/";
constexpr const char* SettingsFolder = "Assets/Settings/Fighters/";
constexpr int CharacterLayer = 12;
constexpr int RagdollLayer = 9;
constexpr int FreezeAll = 126;
// The values go into the templates as plain numbers, so reordering the names would change what the
// written joints mean.
enum Motion { Locked = 0, Limited = 1 };

// Turns a project path into 32 lower-case hex digits. The same path gives the same GUID, so
// references can be written before the asset they point at is built. Changing the prefix, a start
// value or a multiplier changes every generated GUID and breaks references to them from other
// content.
std::string GuidFor(const std::string& projectPath) {
    std::uint64_t a = 1469598103934665603ull, b = 0x84222325cbf29ce4ull;
    // Reading the bytes as unsigned keeps the hash of a non-ASCII path the same whether or not
    // plain char is signed.
    for (unsigned char c : "fightergen:" + projectPath) {
        // Both halves read the same bytes with the same multiplier (once in decimal, once in hex);
        // the different start and the constant added in the second keep them apart. Overflow is
        // intended, since unsigned arithmetic wraps.
        a = (a ^ c) * 1099511628211ull;
        b = (b ^ c) * 0x100000001b3ull + 0x9e3779b97f4a7c15ull;
    }
    // Two zero-padded halves of 16 digits each, plus the terminating null.
    char text[33];
    std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(a), static_cast<unsigned long long>(b));
    return text;
}

// A reference inside one template, by the id given to Component. Guid is the counterpart for a
// reference to another asset file.
json Ref(const std::string& id) { return {{"ref", id}}; }
json Guid(const std::string& guid) { return {{"guid", guid}}; }
json Vec(double x, double y, double z) { return {{"x", x}, {"y", y}, {"z", z}}; }
// Rounded to micrometres, so scaled positions print the same everywhere.
double Round(double value) { return static_cast<double>(static_cast<long long>(value * 1e6 + (value < 0 ? -0.5 : 0.5))) / 1e6; }
// Scales a three-number array and rounds each number. For example 0.1 at scale 3 multiplies to
// 0.30000000000000004 but is written as 0.3, which keeps the byte comparison of --check stable.
json Vec(const json& v, double scale) { return Vec(Round(v[0].get<double>() * scale), Round(v[1].get<double>() * scale), Round(v[2].get<double>() * scale)); }

// One file to write or compare: its path below the content folder and its exact bytes.
struct Output {
    std::string projectPath;
    std::string text;
};

// The json type keeps insertion order, so the order of these assignments is the order in the file.
// The path must be the one the asset is saved under, because references elsewhere recompute the
// GUID from it.
json Asset(const std::string& path, const std::string& className, json fields) {
    json asset;
    asset["guid"] = GuidFor(path);
    asset["class"] = className;
    asset["fields"] = std::move(fields);
    return asset;
}

// Settings of the upright main part (simulated while alive) and of the jointed parts (carried
// while alive with the joints' drives holding the pose; limp and simulated in Killed).
std::vector<Output> SettingsAssets(const json& description) {
    const std::string active = std::string(SettingsFolder) + "PhysicsActive.asset";
    const std::string inactive = std::string(SettingsFolder) + "PhysicsInactive.asset";
    const json& joint = description["joint"];
    json mainStates = json::array(), bodyStates = json::array();
    // States 1 to 4 get identical entries, so each list ends up with five entries in state order.
    // The main part uses the active physics asset here and the body parts the inactive one.
    for (int state = 1; state <= 4; ++state) {
        mainStates.push_back({{"CharacterState", state}, {"PhysicsSettings", Guid(GuidFor(active))}, {"UseGravity", true}});
        bodyStates.push_back({{"CharacterState", state},
                              {"PhysicsSettings", Guid(GuidFor(inactive))},
                              {"UseGravity", false},
                              {"AngularJointDrive", {{"PositionSpring", joint["aliveSpring"]}, {"PositionDamper", joint["aliveDamper"]}}}});
    }
    // In state 5 the two roles swap: the main part turns inactive, loses gravity and has its
    // velocity zeroed, while the body parts turn active with gravity. The body entry also leaves
    // out the joint drive that states 1 to 4 carry.
    mainStates.push_back({{"CharacterState", 5}, {"PhysicsSettings", Guid(GuidFor(inactive))}, {"UseGravity", false}, {"ShouldSetZeroVelocity", true}});
    bodyStates.push_back({{"CharacterState", 5}, {"PhysicsSettings", Guid(GuidFor(active))}, {"UseGravity", true}});
    std::vector<std::pair<std::string, json>> assets = {
        {active, Asset(active, "CollisionEntityPhysicsSettings", {{"IsPhysicsActive", true}})},
        {inactive, Asset(inactive, "CollisionEntityPhysicsSettings", {{"IsPhysicsActive", false}})},
        {std::string(SettingsFolder) + "MainPartSettings.asset",
         Asset(std::string(SettingsFolder) + "MainPartSettings.asset", "CollisionEntitySettings", {{"StateInfos", mainStates}})},
        {std::string(SettingsFolder) + "BodyPartSettings.asset",
         Asset(std::string(SettingsFolder) + "BodyPartSettings.asset", "CollisionEntitySettings", {{"StateInfos", bodyStates}})},
    };
    // Each fighter needs an id asset, but fighters may share an id. Two fighters with the id
    // "Guard" would give one Guard.asset, and both templates would refer to its GUID.
    for (const json& fighter : description["fighters"]) {
        const std::string path = std::string(SettingsFolder) + fighter["id"].get<std::string>() + ".asset";
        bool known = false;
        for (const auto& [existing, asset] : assets) known = known || existing == path;
        if (!known) assets.emplace_back(path, Asset(path, "LevelEntityId", json::object()));
    }
    std::vector<Output> outputs;
    // The two-space indent and the final newline are part of the compared bytes, so changing
    // either makes all the shipped settings stale.
    for (const auto& [path, asset] : assets) outputs.push_back({path, asset.dump(2) + "\n"});
    return outputs;
}

// Leaves out an empty id or empty field set instead of writing a blank entry. A component that
// another one points at through Ref therefore has to be given an id here.
json Component(const std::string& className, const std::string& id, json fields = json::object()) {
    json component;
    component["class"] = className;
    if (!id.empty()) component["id"] = id;
    if (!fields.empty()) component["fields"] = std::move(fields);
    return component;
}

// Puts a Transform first, ahead of the given components; FighterTemplate relies on that index when
// it gives the info target's transform an id. The children array is present even when empty, so
// limbs can be inserted later without a check.
json Object(const std::string& name, int layer, json position, json components) {
    json object;
    object["name"] = name;
    object["layer"] = layer;
    json all = json::array();
    all.push_back(Component("Transform", "", {{"localPosition", std::move(position)}}));
    for (json& component : components) all.push_back(std::move(component));
    object["components"] = std::move(all);
    object["children"] = json::array();
    return object;
}

json Collider(const json& limb, double scale) {
    const std::string shape = limb["shape"];
    if (shape == "box") return Component("BoxCollider", "", {{"size", Vec(limb["size"], scale)}});
    return Component("CapsuleCollider", "",
                     {{"radius", Round(limb["radius"].get<double>() * scale)},
                      {"height", Round(limb["height"].get<double>() * scale)},
                      {"direction", shape == "capsuleX" ? 0 : 1}});
}

// Builds the ids that link a limb's components, for example "Head" and "Body" give "HeadBody". The
// fixed references further down, such as "HeadEntity", depend on these suffixes.
std::string Id(const std::string& limb, const char* what) { return limb + what; }

// Works in stages: build each limb as a separate object, nest the limbs, wrap them in the main
// part, then add the root's components. Components refer to each other by id, so a reference may
// be written before its target exists, but the strings must match exactly.
json FighterTemplate(const json& description, const json& fighter, const std::string& path, const std::string& hitSound) {
    const double scale = fighter["scale"];
    const std::string bodySettings = GuidFor(std::string(SettingsFolder) + "BodyPartSettings.asset");
    const std::string mainSettings = GuidFor(std::string(SettingsFolder) + "MainPartSettings.asset");
    const json& joint = description["joint"];
    const json& main = description["main"];

    // Positions as the description gives them, measured from the body's origin and not yet scaled;
    // children subtract them to get their own offsets.
    std::map<std::string, json> limbAt;
    std::map<std::string, json> limbObjects;
    // The maps sort by name, so the description's order is kept separately for nesting and for the
    // output.
    std::vector<std::string> order;
    json childBodies = json::array(), entities = json::array();
    for (const json& limb : description["limbs"]) {
        const std::string name = limb["name"];
        limbAt[name] = limb["at"];
        const bool hasParent = limb.contains("parent");
        // A parent must be listed before its children: at() throws if its position has not been
        // recorded yet. A limb without a parent is measured from the origin.
        const json parentAt = hasParent ? limbAt.at(limb["parent"].get<std::string>()) : json::array({0, 0, 0});
        // Offset from the parent, still unscaled. With the parent at (0.2, 1.4, 0) and the limb at
        // (0.5, 1.4, 0) it is (0.3, 0, 0), which at scale 1.2 becomes a local position of 0.36 on
        // x.
        const json local = json::array({limb["at"][0].get<double>() - parentAt[0].get<double>(), limb["at"][1].get<double>() - parentAt[1].get<double>(),
                                        limb["at"][2].get<double>() - parentAt[2].get<double>()});
        json components = json::array();
        components.push_back(Collider(limb, scale));
        // Starts kinematic and without gravity, in line with the settings for states 1 to 4. The
        // mass is taken as given and does not follow the fighter's scale.
        components.push_back(Component("Rigidbody", Id(name, "Body"), {{"isKinematic", true}, {"useGravity", false}, {"mass", limb["mass"]}}));
        json entity = {{"_canDamage", true},
                       {"_rigidbody", Ref(Id(name, "Body"))},
                       {"_collisionEntitySettings", Guid(bodySettings)}};
        if (hasParent) {
            // The anchor lies halfway back towards the parent, in the limb's own space. An offset
            // of 0.3 on x at scale 1.2 gives -0.3 * 0.6 = -0.18. The position axes are locked
            // there, so the limb can only turn, within the swing and twist limits.
            const double half = 0.5 * scale;
            components.push_back(Component("ConfigurableJoint", Id(name, "Joint"),
                                           {{"connectedBody", Ref(Id(limb["parent"].get<std::string>(), "Body"))},
                                            {"anchor", Vec(-local[0].get<double>() * half, -local[1].get<double>() * half, -local[2].get<double>() * half)},
                                            {"xMotion", Locked},
                                            {"yMotion", Locked},
                                            {"zMotion", Locked},
                                            {"angularXMotion", Limited},
                                            {"angularYMotion", Limited},
                                            {"angularZMotion", Limited},
                                            {"lowAngularXLimit", -joint["swing"].get<double>()},
                                            {"highAngularXLimit", joint["swing"]},
                                            {"angularYLimit", joint["twist"]},
                                            {"angularZLimit", joint["twist"]}}));
            // Has to be set before the CollisionEntity is added below, because the component takes
            // a copy of these fields. A limb without a parent has no joint and so no such field.
            entity["_configurableJoint"] = Ref(Id(name, "Joint"));
        }
        components.push_back(Component("CollisionEntity", Id(name, "Entity"), entity));
        limbObjects[name] = Object(name, RagdollLayer, Vec(local, scale), components);
        order.push_back(name);
        childBodies.push_back(Ref(Id(name, "Body")));
        entities.push_back(Ref(Id(name, "Entity")));
    }
    // Children into parents, deepest first, so every limb is complete when it is placed.
    json mainChildren = json::array();
    // Insertion copies the child, so a child must already hold its own children. With A, B under A
    // and C under B, the reverse walk puts C into B and then B into A; a forward walk would copy B
    // without C. Inserting at the front restores the description's order among siblings.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        // The built objects do not record their parent, so it is looked up in the description
        // again. The names in the order list come from there, so a match is found.
        const json* limb = nullptr;
        for (const json& entry : description["limbs"])
            if (entry["name"] == *it) limb = &entry;
        if (limb->contains("parent")) {
            json& parent = limbObjects.at((*limb)["parent"].get<std::string>());
            parent["children"].insert(parent["children"].begin(), limbObjects.at(*it));
        }
    }
    // Runs after the nesting, so the limbs copied into the main part already carry their whole
    // subtrees. Those with a parent are skipped because they sit inside it by now.
    for (const std::string& name : order) {
        const json* limb = nullptr;
        for (const json& entry : description["limbs"])
            if (entry["name"] == name) limb = &entry;
        if (!limb->contains("parent")) mainChildren.push_back(limbObjects.at(name));
    }
    // Kept unrounded so that each value derived from it is rounded once, at the end.
    const double height = main["height"].get<double>() * scale;
    // A thin upright box in front of the body, as tall as the main capsule. The id sits on the
    // collider and not on the object, since that is what the Character refers to.
    json block = Object("BlockWeaponCollider", CharacterLayer, Vec(0, Round(height * 0.5), Round(0.35 * scale)),
                        json::array({Component("BoxCollider", "block", {{"size", Vec(Round(0.8 * scale), Round(height), Round(0.1 * scale))}})}));
    mainChildren.push_back(block);
    // The object's origin is at the bottom of the capsule: the centre is raised by half the
    // height, for example 0.99 for a scaled height of 1.98. The entity also receives the bodies of
    // all limbs, including those nested deeper.
    json mainObject = Object("Main", CharacterLayer, Vec(0, 0, 0),
                             json::array({Component("CapsuleCollider", "mainCollider",
                                                    {{"center", Vec(0, Round(height * 0.5), 0)},
                                                     {"radius", Round(main["radius"].get<double>() * scale)},
                                                     {"height", Round(height)}}),
                                          Component("Rigidbody", "mainBody", {{"mass", main["mass"]}, {"constraints", FreezeAll}}),
                                          Component("CollisionEntity", "mainEntity",
                                                    {{"_canDamage", true},
                                                     {"_rigidbody", Ref("mainBody")},
                                                     {"_collider", Ref("mainCollider")},
                                                     {"_collisionEntitySettings", Guid(mainSettings)},
                                                     {"_childRigidbodies", childBodies}})}));
    mainObject["children"] = mainChildren;
    // Sits above the top of the capsule by 0.3 times the scale: a height of 1.8 at scale 1 puts it
    // at 2.1.
    json infoTarget = Object("InfoTarget", CharacterLayer, Vec(0, Round(height + 0.3 * scale), 0), json::array());
    // Component 0 is the Transform that Object adds, so this id makes the Character's info target
    // refer to a transform.
    infoTarget["components"][0]["id"] = "infoTarget";

    // Decides which components the root gets: an enemy needs the helpers its steering refers to,
    // any other steering class is added alone.
    const bool enemy = fighter["steering"] == "EnemyImplementation";
    const std::string idGuid = GuidFor(std::string(SettingsFolder) + fighter["id"].get<std::string>() + ".asset");
    json components = json::array();
    // The hands here, and the head, hips and spine below, are fixed ids. The description must keep
    // limbs named HandL, HandR, Head, Hips and Spine, because renaming one would leave a reference
    // with no target.
    components.push_back(Component("Character", "character",
                                   {{"_id", Guid(idGuid)},
                                    {"_damagedDuration", fighter["damagedDuration"]},
                                    {"_characterImplementation", Ref("steering")},
                                    {"_characterWeaponController", Ref("weapons")},
                                    {"_characterRagdollController", Ref("ragdoll")},
                                    {"_comboSkinController", Ref("skins")},
                                    {"_healthComponent", Ref("health")},
                                    {"_characterInfoTarget", Ref("infoTarget")},
                                    {"_characterAnimator", Ref("animatorController")},
                                    {"_hands", json::array({Ref("HandLEntity"), Ref("HandREntity")})},
                                    {"_attachPoint", Ref("HandREntity")},
                                    {"_hasCharacterInfo", fighter["healthBar"]},
                                    {"_canShowCharacterDamage", fighter["showDamage"]},
                                    {"_blockWeaponCollider", Ref("block")}}));
    components.push_back(Component("CharacterHealthComponent", "health",
                                   {{"_character", Ref("character")},
                                    {"_startHealth", fighter["health"]},
                                    {"_head", Ref("HeadEntity")},
                                    {"_damageSound", Guid(hitSound)},
                                    {"_killSound", Guid(hitSound)}}));
    // The entity list holds the limbs in the description's order and leaves out the main part,
    // which has its own field.
    components.push_back(Component("CharacterRagdollController", "ragdoll",
                                   {{"_character", Ref("character")},
                                    {"_mainEntity", Ref("mainEntity")},
                                    {"_hipsEntitiy", Ref("HipsEntity")},
                                    {"_spineEntity", Ref("SpineEntity")},
                                    {"_pushInfo", {{"Iterations", 3}}},
                                    {"_ragdollEntities", entities}}));
    // Both branches add a component with the id "steering", which the Character refers to in
    // either case. The "kind" entry of a fighter is read only for enemies.
    if (enemy) {
        components.push_back(Component("EnemyImplementation", "steering",
                                       {{"_patrolController", Ref("patrol")},
                                        {"_movementController", Ref("movement")},
                                        {"_transitionController", Ref("transitions")},
                                        {"_characterTargetingController", Ref("targeting")},
                                        {"_specificEnemy", Ref("kind")}}));
        components.push_back(Component(fighter["kind"], "kind"));
        components.push_back(Component("CharacterMovementController", "movement"));
        components.push_back(Component("BotStateTransitionController", "transitions"));
        components.push_back(Component("CharacterTargetingController", "targeting"));
        components.push_back(Component("PatrolController", "patrol"));
    } else {
        components.push_back(Component(fighter["steering"], "steering"));
    }
    components.push_back(Component("Animator", "animator"));
    components.push_back(Component("CharacterAnimatorController", "animatorController", {{"_animator", Ref("animator")}}));
    components.push_back(Component("CharacterVisibilityController", "visibility"));
    components.push_back(Component("CharacterComboSkinController", "skins", {{"_visibilityController", Ref("visibility")}}));
    components.push_back(Component("CharacterWeaponControllerGame", "weapons", {{"_character", Ref("character")}}));

    // Built by hand rather than through Object, so the root gets no Transform entry or position.
    json root;
    root["name"] = fighter["name"];
    root["layer"] = CharacterLayer;
    root["components"] = components;
    root["children"] = json::array({mainObject, infoTarget});
    json file;
    // The path comes from the fighter's name, so renaming a fighter changes both its file and its
    // GUID. The id asset depends on "id" instead and stays the same.
    file["guid"] = GuidFor(path);
    file["root"] = root;
    return file;
}

// Gives an empty string for a file that cannot be opened. The JSON parse in main then fails on it,
// so a missing input ends with exit code 2.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace

// Returns 2 for too few arguments or unusable input, 1 when --check finds a difference, and 0
// otherwise.
int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: fightergen DESCRIPTION CONTENT_DIR [--check]\n";
        return 2;
    }
    const std::filesystem::path content = argv[2];
    const bool check = argc > 3 && std::string(argv[3]) == "--check";
    json description;
    try {
        description = json::parse(ReadFile(argv[1]));
    } catch (const std::exception& error) {
        std::cerr << "fightergen: " << argv[1] << ": " << error.what() << "\n";
        return 2;
    }
    // The fighters' damage and kill sounds use this asset's GUID, which is read from the content
    // and not derived from a path. The file is therefore needed with --check too. Parsing without
    // exceptions lets one test below cover a missing file, broken JSON and a missing GUID.
    const json hitUnit = json::parse(ReadFile(content / "Assets/Audio/Units/Hit.asset"), nullptr, false);
    if (!hitUnit.is_object() || !hitUnit.contains("guid")) {
        std::cerr << "fightergen: no GUID in Assets/Audio/Units/Hit.asset\n";
        return 2;
    }
    // All texts are built in memory before the first file is touched, so an exception while
    // building leaves the content folder as it was.
    std::vector<Output> outputs = SettingsAssets(description);
    for (const json& fighter : description["fighters"]) {
        const std::string path = std::string(FightersFolder) + fighter["name"].get<std::string>() + ".prefab";
        outputs.push_back({path, FighterTemplate(description, fighter, path, hitUnit["guid"]).dump(2) + "\n"});
    }
    int stale = 0;
    for (const Output& output : outputs) {
        const std::filesystem::path file = content / output.projectPath;
        if (check) {
            // Compares byte for byte, so a difference in formatting alone counts as stale.
            if (!std::filesystem::exists(file) || ReadFile(file) != output.text) {
                std::cerr << "fightergen: " << output.projectPath << " differs from the description; run the 'fighters' target\n";
                ++stale;
            }
            // Keeps check mode from writing, and goes on to the next file so that one run reports
            // all the stale ones.
            continue;
        }
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << output.text;
    }
    // The count rises only with --check, so a run that writes ends with 0 here.
    return stale == 0 ? 0 : 1;
}
