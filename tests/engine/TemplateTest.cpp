// Building objects from compiled templates and scenes: references by path, the field helper's
// grid, template instances placed under a parent, overrides, and root paths left to the live scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentLimits.h"
#include "engine/content/Instantiate.h"
#include "engine/content/OperationBinding.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "fixtures/ContentFolder.h"

namespace engine {
namespace {

// Shared by the Holders of a test and filled in call order. Tests compare the whole list, so it
// pins the order between objects as well as which calls ran.
std::vector<std::string> journal;

// A component with one plain field, so a test can tell which Grid a reference reached by its size.
class Grid : public Component {
  public:
    int size = 0;
};

// Because a Special is also a Grid, an object carrying both offers two matches for a Ref<Grid>.
// Such a reference has to name the type it wants.
class Special : public Grid {};

// Has a field for each form of reference the tests load: an object, a transform, a component of a
// given type, and a list. The plain label serves to show overrides.
class Holder : public Component {
  public:
    std::string label;
    Ref<GameObject> self;
    Ref<Transform> place;
    Ref<Grid> grid;
    std::vector<Ref<GameObject>> list;
    // Records the state of grid at the moment Awake runs. A check after the build could not tell a
    // reference set before Awake from one set later. It is not registered as a field, so content
    // cannot set it and the dump leaves it out.
    bool wasGridSetAtAwake = false;

  protected:
    void Awake() override {
        wasGridSetAtAwake = grid.IsValid();
        // The entry holds the object's name, not its path, so two instances of one template write
        // identical entries.
        journal.push_back(gameObject().name() + ".Awake");
    }
    void OnEnable() override { journal.push_back(gameObject().name() + ".OnEnable"); }
};

class Level : public Component {
  public:
    int plays = 0;
    // Public because the registration below takes its address from outside the class. The count
    // lets a test see how many times a binding reached this very component.
    void OnPlay() { ++plays; }
};

class Button : public Component {
  public:
    OperationBinding onClick;
};

void RegisterTemplateTestTypes(TypeRegistry& types) {
    types.RegisterComponent<Grid>("Grid",
                                  [](TypeBuilder<Grid>& t) { t.Field("size", &Grid::size); });
    // Inherit brings in the registered fields of Grid, so content can give a Special a "size"
    // without naming that field again here.
    types.RegisterComponent<Special>("Special", [](TypeBuilder<Special>& t) { t.Inherit<Grid>(); });
    // The dump lists fields in the order they are registered here, and one test compares the dump
    // as text. Reordering these calls changes that text.
    types.RegisterComponent<Holder>("Holder", [](TypeBuilder<Holder>& t) {
        t.Field("label", &Holder::label)
            .Field("self", &Holder::self)
            .Field("place", &Holder::place)
            .Field("grid", &Holder::grid)
            .Field("list", &Holder::list);
    });
    types.RegisterComponent<Level>(
        "Level", [](TypeBuilder<Level>& t) { t.Operation("OnPlay", &Level::OnPlay); });
    types.RegisterComponent<Button>(
        "Button", [](TypeBuilder<Button>& t) { t.Field("onClick", &Button::onClick); });
}

class TemplateTest : public ::testing::Test {
  protected:
    // gtest builds a new fixture for each test, so the engine and folder start afresh while the
    // global journal has to be cleared by hand. The constructor only writes files; a test can add
    // or replace content before it calls Load or FaultsOf.
    TemplateTest() {
        journal.clear();
        RegisterTemplateTestTypes(engine.types());
        // "." is the object that holds the component and "./Lid" is a child below it. For a
        // Ref<Transform> the path names an object and the reference takes its transform.
        folder.Write("templates/crate.json", R"({"name": "Crate", "position": [5, 5, 5],
            "scale": [2, 2, 2], "components": [{"type": "Holder", "self": ".", "place": "./Lid"}],
            "children": [{"name": "Lid", "position": [0, 1, 0]}]})");
        // Without a leading dot the path starts at the roots of the scene. The template has no
        // such object itself, so this reference can only be resolved once an instance is built.
        folder.Write("templates/cell.json", R"({"name": "Cell",
            "components": [{"type": "Holder", "grid": "Level/Grid"}]})");
        folder.Write("templates/stone.json", R"({"name": "Stone", "layer": "CellTool"})");
    }

    ContentDatabase& content() { return engine.content(); }

    // Loads the folder; true when it holds no faults.
    bool Load() {
        const bool isLoaded = content().Load(folder.root(), engine.types());
        // Each fault becomes a test failure with its own text, so a failed ASSERT_TRUE(Load())
        // comes with the reasons.
        for (const std::string& error : content().Errors()) ADD_FAILURE() << error;
        return isLoaded;
    }
    std::vector<GameObject*> BuildSceneNamed(const std::string& name) {
        const Template* scene = content().FindScene(name);
        // EXPECT lets the function go on after a missing scene, so the next line returns an empty
        // list instead of following a null pointer.
        EXPECT_TRUE(scene) << name;
        return scene ? BuildScene(engine, *scene) : std::vector<GameObject*>{};
    }
    // A missing object records a failure here. An object without a T gives null with no failure
    // recorded, so the caller has to check the result where that matters.
    template <class T>
    T* Find(const std::string& path) {
        GameObject* object = engine.Find(path);
        EXPECT_TRUE(object) << path;
        return object ? object->GetComponent<T>() : nullptr;
    }
    // The faults of loading `file` with `text` written over the fixture.
    std::vector<std::string> FaultsOf(const std::string& file, const std::string& text) {
        // The file stays in the folder after the call, and a later call loads it again unless it
        // is overwritten or removed.
        folder.Write(file, text);
        content().Load(folder.root(), engine.types());
        return content().Errors();
    }

    Engine engine;
    fixtures::ContentFolder folder;
};

// Compares with a tolerance because positions pass through float rotations and scales, which
// seldom give exact values.
void ExpectNear(const Vec3& actual, const Vec3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST_F(TemplateTest, SceneReferencesResolveToTheBuiltObjectsBeforeAwake) {
    // References run both ways between the two roots: Level lists "Other/Deep", which comes later
    // in the file, and Deep points back into Level. They can be resolved only when the objects of
    // both trees exist. Level/Grid carries a Grid and a Special, so Level's grid names its type.
    folder.Write("scenes/Level1.json", R"({"objects": [
        {"name": "Level", "components": [{"type": "Holder", "self": ".", "place": "./Grid/Field",
            "grid": {"path": "Level/Grid", "type": "Special"},
            "list": ["Level", "./Grid", "Other/Deep", null]}],
         "children": [{"name": "Grid", "tag": "FinishChest", "layer": "CellTool",
            "components": [{"type": "Grid", "size": 3}, {"type": "Special", "size": 4}],
            "children": [{"name": "Field"}]}]},
        {"name": "Other", "children": [{"name": "Deep", "components": [{"type": "Grid", "size": 9},
            {"type": "Holder", "grid": ".", "place": "..", "self": "Level/Grid/Field"}]}]}]})");
    ASSERT_TRUE(Load());
    std::vector<GameObject*> roots = BuildSceneNamed("Level1");
    ASSERT_EQ(roots.size(), 2u);

    Holder* level = Find<Holder>("Level");
    Holder* deep = Find<Holder>("Other/Deep");
    GameObject* grid = engine.Find("Level/Grid");
    ASSERT_TRUE(level && deep && grid);
    EXPECT_EQ(level->self.Get(), roots[0]);
    EXPECT_EQ(level->place.Get(), &engine.Find("Level/Grid/Field")->transform());
    EXPECT_EQ(level->grid.Get(), grid->GetComponent<Special>());
    // The size tells the two components apart: the plain Grid on that object has 3, the Special
    // has 4.
    EXPECT_EQ(level->grid->size, 4);
    // The null entry stays in the list as an empty reference, so the later positions do not shift.
    EXPECT_EQ(level->list,
              (std::vector<Ref<GameObject>>{roots[0], grid, &deep->gameObject(), nullptr}));
    // "." for a Ref<Grid> means the Grid on Deep's own object, and ".." on the next line leads to
    // its parent, Other.
    EXPECT_EQ(deep->grid->size, 9);
    EXPECT_EQ(deep->place.Get(), &roots[1]->transform());
    EXPECT_EQ(deep->self.Get(), engine.Find("Level/Grid/Field"));
    EXPECT_TRUE(level->wasGridSetAtAwake);
    EXPECT_TRUE(deep->wasGridSetAtAwake);
    // Each object finishes Awake and OnEnable before the next one starts, in the order of the
    // file.
    EXPECT_EQ(journal, (std::vector<std::string>{"Level.Awake", "Level.OnEnable", "Deep.Awake",
                                                 "Deep.OnEnable"}));
    EXPECT_EQ(grid->tag(), "FinishChest");
    EXPECT_EQ(grid->layer(), content().layers().IndexOf("CellTool"));

    // The debug dump writes references back as paths.
    EXPECT_EQ(engine.types().DumpFields(*level).dump(),
              R"({"label":"","self":"Level","place":"Level/Grid/Field",)"
              R"("grid":{"path":"Level/Grid","type":"Special"},)"
              R"("list":["Level","Level/Grid","Other/Deep",null]})");
}

TEST_F(TemplateTest, InstantiatePlacesTheTemplateAtAWorldPoseUnderAParent) {
    ASSERT_TRUE(Load());
    const TemplateRef crate = content().FindTemplate("crate");
    GameObject* parent = engine.CreateObject("Parent");
    // The parent is moved and turned so that world and local poses differ. Were the given pose
    // taken as local to the parent, the position check below would fail.
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetEulerAngles({0, 90, 0});

    const Quat turn = QuatFromEuler({0, 0, 90});
    GameObject* first = Instantiate(crate, {1, 2, 3}, turn, &parent->transform());
    GameObject* second = Instantiate(crate, {-1, 0, 0}, IdentityQuat(), &parent->transform());
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->name(), "Crate");
    EXPECT_EQ(first->transform().parent(), &parent->transform());
    // The given pose replaces the template's own position of (5, 5, 5).
    ExpectNear(first->transform().position(), {1, 2, 3});
    // The turn is checked by where it sends the X axis. Comparing quaternions directly could fail
    // on equal turns, since q and -q are the same rotation.
    ExpectNear(first->transform().rotation() * Vec3(1, 0, 0), turn * Vec3(1, 0, 0));
    // The pose carries no scale, so the template's scale remains.
    ExpectNear(first->transform().localScale(), {2, 2, 2});
    // The child keeps its local placement: one unit up, scaled by 2, turned with the crate.
    ExpectNear(first->transform().Find("Lid")->position(), Vec3(1, 2, 3) + turn * Vec3(0, 2, 0));

    // References inside the template point into each instance.
    auto* firstHolder = first->GetComponent<Holder>();
    auto* secondHolder = second->GetComponent<Holder>();
    EXPECT_EQ(firstHolder->self.Get(), first);
    EXPECT_EQ(firstHolder->place.Get(), first->transform().Find("Lid"));
    // Each holder has to find the Lid of its own instance. A reference resolved once for the
    // template would send both to the same object.
    EXPECT_EQ(secondHolder->place.Get(), second->transform().Find("Lid"));
    // Awake has already run by the time Instantiate returns, so the caller can use the components
    // at once.
    EXPECT_TRUE(firstHolder->isAwake());
    EXPECT_EQ(journal, (std::vector<std::string>{"Crate.Awake", "Crate.OnEnable", "Crate.Awake",
                                                 "Crate.OnEnable"}));

    // Without a pose, the template's own local placement holds.
    GameObject* third = Instantiate(crate, &parent->transform());
    ExpectNear(third->transform().localPosition(), {5, 5, 5});
    GameObject* root = Instantiate(crate);
    EXPECT_EQ(root->transform().parent(), nullptr);
    // With no parent, the local placement is also the world position.
    ExpectNear(root->transform().position(), {5, 5, 5});
    LogCapture log;
    // An empty template reference gives null and a log line; the capture has to exist before the
    // call to see it.
    EXPECT_EQ(Instantiate(TemplateRef()), nullptr);
    EXPECT_TRUE(log.Contains("Instantiate: no template set"));
}

// Building makes each object's list of components once, at its template's size, rather than
// growing it component by component.
TEST_F(TemplateTest, ABuiltObjectsComponentListIsMadeAtItsTemplatesSize) {
    folder.Write("templates/trio.json", R"({"name": "Trio",
        "components": [{"type": "Grid"}, {"type": "Level"}, {"type": "Holder"}]})");
    ASSERT_TRUE(Load());
    GameObject* trio = Instantiate(content().FindTemplate("trio"));
    ASSERT_TRUE(trio);
    EXPECT_EQ(trio->components().size(), 3u);
    // Capacity is what shows a single allocation. Adding three components one by one to a vector
    // that doubles would go 1, 2, 4 and end at 4.
    EXPECT_EQ(trio->components().capacity(), 3u);
}

TEST_F(TemplateTest, RootPathsOfATemplateResolveAgainstTheLiveScene) {
    // The name in the scene replaces the template's "Cell", so the instance is found as
    // Level/Inside while its path "Level/Grid" leads to its sibling.
    folder.Write("scenes/Level1.json", R"({"objects": [{"name": "Level", "children": [
        {"name": "Grid", "components": [{"type": "Grid", "size": 7}]},
        {"template": "cell", "name": "Inside"}]}]})");
    ASSERT_TRUE(Load());
    BuildSceneNamed("Level1");
    Grid* grid = Find<Grid>("Level/Grid");
    // Placed in the scene file: resolved against the scene being built, by its Awake.
    Holder* inside = Find<Holder>("Level/Inside");
    EXPECT_EQ(inside->grid.Get(), grid);
    EXPECT_TRUE(inside->wasGridSetAtAwake);
    // Instantiated later: resolved against the live scene.
    GameObject* cell = Instantiate(content().FindTemplate("cell"), {0, 0, 0}, IdentityQuat());
    EXPECT_EQ(cell->GetComponent<Holder>()->grid.Get(), grid);
}

TEST_F(TemplateTest, AMissingLiveObjectIsLoggedWithTheTemplateAndPath) {
    ASSERT_TRUE(Load());
    GameObject* level = engine.CreateObject("Level");  // no Grid below it
    // A near miss along with the bare Level: both names exist, but no Grid lies under Level. A
    // lookup by the last name alone would wrongly succeed.
    engine.CreateObject("Grid");
    LogCapture log;
    GameObject* cell = Instantiate(content().FindTemplate("cell"), {0, 0, 0}, IdentityQuat());
    // An unresolved reference does not stop the build. The instance is returned, with the field
    // left empty.
    ASSERT_TRUE(cell);
    EXPECT_FALSE(cell->GetComponent<Holder>()->grid);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
    // The message gives the template's file and the pointer to the field, although the failure
    // comes at instantiation, well after loading.
    EXPECT_EQ(log.Lines()[0].text,
              "content/templates/cell.json: /components/0/grid: expected an object path, no object "
              "\"Level/Grid\"");

    // An object there without the component is reported too.
    engine.CreateObject("Grid", &level->transform());
    // Drops the first message so that the count of one below covers only the second instance.
    log.Clear();
    cell = Instantiate(content().FindTemplate("cell"), {0, 0, 0}, IdentityQuat());
    EXPECT_FALSE(cell->GetComponent<Holder>()->grid);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].text,
              "content/templates/cell.json: /components/0/grid: expected an object with a Grid, "
              "\"Level/Grid\" has none");
}

TEST_F(TemplateTest, TheFieldHelperLaysOutTemplateInstancesByRowAndColumn) {
    // The cell at row r and column c sits at origin + (c * step x, r * step y). A space or "."
    // leaves its cell empty but still takes up a column. Level comes after Field in the file, so
    // the cells' references point to an object listed later.
    folder.Write("scenes/Field.json", R"({"objects": [{"name": "Field", "position": [-2.5, 0, 0],
        "children": [{"name": "Frame"}],
        "field": {"step": [1, -1.5], "origin": [0.5, 1, 2], "legend": {"?": "cell", "S": "stone"},
                  "rows": ["?S.", " ?S"]}},
        {"name": "Level", "children": [{"name": "Grid", "components": [{"type": "Grid"}]}]}]})");
    ASSERT_TRUE(Load());
    std::vector<GameObject*> roots = BuildSceneNamed("Field");
    const Transform& field = roots[0]->transform();
    std::vector<std::string> names;
    for (const Transform* child : field.children()) names.push_back(child->gameObject().name());
    // Children listed in the scene come first, then the cells row by row. Each cell is named after
    // its template with the row and column, counted from 0.
    EXPECT_EQ(names, (std::vector<std::string>{"Frame", "Cell_0_0", "Stone_0_1", "Cell_1_1",
                                               "Stone_1_2"}));
    ExpectNear(field.Find("Cell_0_0")->localPosition(), {0.5f, 1, 2});
    ExpectNear(field.Find("Stone_0_1")->localPosition(), {1.5f, 1, 2});
    ExpectNear(field.Find("Cell_1_1")->localPosition(), {1.5f, -0.5f, 2});
    // Locally (0.5 + 2 * 1, 1 - 1.5, 2) = (2.5, -0.5, 2); the Field's own x of -2.5 brings the
    // world x to 0.
    ExpectNear(field.Find("Stone_1_2")->position(), {0, -0.5f, 2});
    EXPECT_EQ(field.Find("Stone_1_2")->gameObject().layer(), 1);
    EXPECT_EQ(engine.Find("Field/Cell_1_1")->GetComponent<Holder>()->grid.Get(),
              Find<Grid>("Level/Grid"));
}

TEST_F(TemplateTest, ATemplateInstanceOverridesItsRootAndGainsComponentsAndChildren) {
    // After another object, so the copied template's nodes do not start at the first index.
    folder.Write("scenes/Yard.json",
                 R"({"objects": [{"name": "Before"}, {"template": "crate", "name": "Box",
        "position": [0, 1, 0], "active": true, "components": [
            {"type": "Holder", "label": "over"}, {"type": "Grid", "size": 2}],
        "children": [{"name": "Extra"}]}]})");
    ASSERT_TRUE(Load());
    GameObject* box = BuildSceneNamed("Yard").at(1);
    EXPECT_EQ(box->name(), "Box");
    // The instance's position replaces the crate's (5, 5, 5), while the scale it does not mention
    // is kept.
    ExpectNear(box->transform().localPosition(), {0, 1, 0});
    ExpectNear(box->transform().localScale(), {2, 2, 2});
    // The Holder entry is merged into the crate's Holder instead of adding a second one; only the
    // Grid is new.
    ASSERT_EQ(box->components().size(), 2u);
    auto* holder = box->GetComponent<Holder>();
    EXPECT_EQ(holder->label, "over");
    EXPECT_EQ(holder->self.Get(), box);  // the template's own fields still hold
    EXPECT_EQ(holder->place.Get(), box->transform().Find("Lid"));
    EXPECT_EQ(box->GetComponent<Grid>()->size, 2);
    // The template's Lid stays first and the child added by the scene follows it.
    ASSERT_EQ(box->transform().childCount(), 2);
    EXPECT_EQ(box->transform().GetChild(1)->gameObject().name(), "Extra");
}

// A shared tree of objects a scene names as its "template": the scene's entries override the
// shared objects of their name at the same place, and its field adds to the shared field.
constexpr const char* SharedLevel = R"({"objects": [
    {"name": "Level", "components": [{"type": "Holder", "label": "shared", "grid": "Level/Grid"}],
     "children": [{"name": "Grid", "components": [{"type": "Grid", "size": 3}],
        "children": [{"name": "Slots"},
                     {"name": "Field", "position": [-1, 0, 0],
                      "field": {"step": [1, -1], "origin": [0, 5, 0], "legend": {"?": "cell"}}}]}]},
    {"name": "Camera", "position": [0, 1, 0]}]})";

TEST_F(TemplateTest, ASceneOnASharedTreeOverridesItsObjectsByNameAndGivesTheFieldRows) {
    folder.Write("templates/level.json", SharedLevel);
    // The scene's Field gives rows and one more legend entry but no step or origin, which come
    // from the shared tree. Its "?" also relies on the shared legend.
    folder.Write("scenes/Mine.json", R"({"template": "level", "objects": [
        {"name": "Level", "components": [{"type": "Holder", "label": "mine"}],
         "children": [{"name": "Grid", "position": [0, 2, 0], "children": [
            {"name": "Field", "field": {"legend": {"S": "stone"}, "rows": ["?S", " ?"]}},
            {"name": "Added"}]}]},
        {"name": "Extra"}]})");
    // Gives "?" a meaning of its own, to set a replaced legend entry against the added one above.
    folder.Write("scenes/Other.json", R"({"template": "level", "objects": [{"name": "Level",
        "children": [{"name": "Grid", "children": [{"name": "Field",
            "field": {"legend": {"?": "stone"}, "rows": ["?"]}}]}]}]})");
    ASSERT_TRUE(Load());
    std::vector<GameObject*> roots = BuildSceneNamed("Mine");
    std::vector<std::string> names;
    for (const GameObject* root : roots) names.push_back(root->name());
    // Camera is not named in the scene and keeps its shared place. Extra matches no shared root,
    // so it is added at the end.
    EXPECT_EQ(names, (std::vector<std::string>{"Level", "Camera", "Extra"}));

    ASSERT_EQ(roots[0]->components().size(), 1u);
    auto* level = roots[0]->GetComponent<Holder>();
    EXPECT_EQ(level->label, "mine");
    EXPECT_EQ(level->grid.Get(), Find<Grid>("Level/Grid"));  // the shared field still holds
    EXPECT_EQ(level->grid->size, 3);
    ExpectNear(engine.Find("Level/Grid")->transform().localPosition(), {0, 2, 0});
    EXPECT_TRUE(engine.Find("Level/Grid/Slots") && engine.Find("Level/Grid/Added"));
    const Transform& field = engine.Find("Level/Grid/Field")->transform();
    names.clear();
    for (const Transform* child : field.children()) names.push_back(child->gameObject().name());
    EXPECT_EQ(names, (std::vector<std::string>{"Cell_0_0", "Stone_0_1", "Cell_1_1"}));
    // Row 1, column 1 from origin (0, 5, 0) with step (1, -1) gives (0 + 1, 5 - 1, 0).
    ExpectNear(field.Find("Cell_1_1")->localPosition(), {1, 4, 0});  // shared step and origin
    // Locally (1, 5, 0); the Field adds -1 in x and the overridden Grid adds 2 in y.
    ExpectNear(field.Find("Stone_0_1")->position(), {0, 7, 0});

    // Both scenes have a root named Level, so the first is cleared away before the second is
    // built. Otherwise the lookups by path below could find its objects.
    engine.DestroyNonPersistentObjects();
    BuildSceneNamed("Other");
    EXPECT_TRUE(engine.Find("Level/Grid/Field/Stone_0_0"));  // the scene's legend replaces
    // The "mine" label belonged to the first scene alone; its override did not alter the shared
    // template.
    EXPECT_EQ(engine.Find("Level")->GetComponent<Holder>()->label, "shared");
}

TEST_F(TemplateTest, FaultsOfASceneOnASharedTreeNameTheFileTheyAreIn) {
    // The file to overwrite, its full new text, and the exact message expected. Comparing the
    // whole message checks that the fault names the right file, be it the scene or the shared
    // tree.
    struct Case {
        const char* file;
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"scenes/S.json",
         R"({"template": "level", "objects": [{"name": "Level",
            "components": [{"type": "Holder", "lable": "x"}]}]})",
         "content/scenes/S.json: /objects/0/components/0/lable: expected a field of Holder, no "
         "field \"lable\""},
        {"scenes/S.json",
         R"({"template": "level", "objects": [{"name": "Level", "children": [{"name": "Grid",
            "children": [{"name": "Field", "field": {"rows": ["??", "?x"]}}]}]}]})",
         "content/scenes/S.json: /objects/0/children/0/children/0/field/rows/1: expected a legend "
         "character at column 1 (got 'x')"},
        {"templates/level.json",
         R"({"objects": [{"name": "Level", "children": [{"name": "Grid",
            "components": [{"type": "Grid", "sise": 3}]}]}]})",
         "content/templates/level.json: /objects/0/children/0/components/0/sise: expected a "
         "field of Grid, no field \"sise\""},
        {"scenes/S.json", R"({"template": "crate", "objects": []})",
         "content/scenes/S.json: /template: expected a template of several objects "
         "{\"objects\": [...]}, \"crate\" is one object"},
        {"scenes/S.json", R"({"objects": [{"template": "level"}]})",
         "content/scenes/S.json: /objects/0/template: expected a template of one object, "
         "\"level\" is a tree of several (a scene's \"template\")"},
        {"scenes/S.json", R"({"template": "levle", "objects": []})",
         "content/scenes/S.json: /template: expected a template id, no template \"levle\""},
    };
    for (const Case& c : cases) {
        // Puts both files back before each case, since a case may have replaced the shared tree or
        // left a scene behind. The count of exactly one fault would otherwise depend on the case
        // before it.
        folder.Write("templates/level.json", SharedLevel);
        folder.Remove("scenes/S.json");
        std::vector<std::string> faults = FaultsOf(c.file, c.text);
        // Stops at the first case with a different count, because the next line reads faults[0].
        ASSERT_EQ(faults.size(), 1u) << c.text << (faults.empty() ? "" : "\n" + faults[0]);
        EXPECT_EQ(faults[0], c.error);
    }
}

TEST_F(TemplateTest, InactiveObjectsAndDisabledComponentsWakeOnlyWhenSwitchedOn) {
    // Two ways of being off: Hidden is an inactive object, while Off is an active object whose
    // component is disabled.
    folder.Write("scenes/Quiet.json", R"({"objects": [
        {"name": "Hidden", "active": false, "components": [{"type": "Holder"}]},
        {"name": "Off", "components": [{"type": "Holder", "enabled": false}]}]})");
    ASSERT_TRUE(Load());
    std::vector<GameObject*> roots = BuildSceneNamed("Quiet");
    EXPECT_FALSE(roots[0]->activeSelf());
    EXPECT_FALSE(roots[1]->GetComponent<Holder>()->enabled());
    // A disabled component on an active object still gets Awake, only not OnEnable. A component on
    // an inactive object gets neither.
    EXPECT_EQ(journal, (std::vector<std::string>{"Off.Awake"}));
    roots[0]->SetActive(true);
    roots[1]->GetComponent<Holder>()->SetEnabled(true);
    // Hidden now gets both calls, in order. Off gets only OnEnable, as its Awake has already run
    // and is not repeated.
    EXPECT_EQ(journal, (std::vector<std::string>{"Off.Awake", "Hidden.Awake", "Hidden.OnEnable",
                                                 "Off.OnEnable"}));
}

TEST_F(TemplateTest, AButtonBindingCallsTheNamedOperation) {
    // A binding names the object by path, the component by type, and the operation by its
    // registered name. The button sits on another object than its target.
    folder.Write("scenes/Menu.json", R"({"objects": [{"name": "Level",
        "components": [{"type": "Level"}, {"type": "Grid"}]},
        {"name": "ButtonPlay", "components": [{"type": "Button",
            "onClick": {"path": "Level", "type": "Level", "operation": "OnPlay"}}]}]})");
    ASSERT_TRUE(Load());
    BuildSceneNamed("Menu");
    Button* button = Find<Button>("ButtonPlay");
    ASSERT_TRUE(button->onClick.IsValid());
    EXPECT_TRUE(button->onClick.Invoke());
    EXPECT_TRUE(button->onClick.Invoke());
    // Two calls give a count of 2 on the Level in the scene, so the binding acts on that component
    // and not on a copy.
    EXPECT_EQ(Find<Level>("Level")->plays, 2);
    // A binding that was never set reports false and does nothing else the test has to guard
    // against.
    EXPECT_FALSE(OperationBinding().Invoke());
}

TEST_F(TemplateTest, TemplateFaultsNameTheirPointer) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Rows and columns in the messages count from 0: "?x?" is rows/1 and its 'x' is at column 1.
    // In the case with object G, a bare path is refused because both of its components fit a
    // Ref<Grid>.
    const Case cases[] = {
        {R"({"objects": [{"name": "F", "field": {"step": [1, -1], "legend": {"?": "cell"},
            "rows": ["??", "?x?"]}}]})",
         "content/scenes/S.json: /objects/0/field/rows/1: expected a legend character at column 1 "
         "(got 'x')"},
        {R"({"objects": [{"name": "F", "field": {"legend": {"?": "cell"}, "rows": []}}]})",
         "content/scenes/S.json: /objects/0/field: expected a field with \"step\""},
        {R"({"objects": [{"name": "F", "field": {"step": [1, 1], "legend": {"?": "nope"},
            "rows": ["?"]}}]})",
         "content/scenes/S.json: /objects/0/field/legend/?: expected a template id, no template "
         "\"nope\""},
        {R"({"objects": [{"name": "F", "field": {"step": [1, 1], "legend": {".": "cell"},
            "rows": ["."]}}]})",
         "content/scenes/S.json: /objects/0/field/legend/.: expected a legend key of one character "
         "other than ' ' and '.' (got \".\")"},
        {R"({"objects": [{"name": "G", "components": [{"type": "Grid"}, {"type": "Special"},
            {"type": "Holder", "grid": "G"}]}]})",
         "content/scenes/S.json: /objects/0/components/2/grid: expected {\"path\": ..., \"type\": "
         "...} to choose the Grid of \"G\" (got one of Grid, Special)"},
        {R"({"objects": [{"name": "L", "components": [{"type": "Level"}, {"type": "Button",
            "onClick": {"path": "L", "type": "Level", "operation": "OnPlya"}}]}]})",
         "content/scenes/S.json: /objects/0/components/1/onClick/operation: expected an operation "
         "of Level, no operation \"OnPlya\""},
    };
    for (const Case& c : cases) {
        // Each case overwrites the same scene file, so nothing of the previous case is left to
        // clear away.
        std::vector<std::string> faults = FaultsOf("scenes/S.json", c.text);
        ASSERT_EQ(faults.size(), 1u) << c.text << (faults.empty() ? "" : "\n" + faults[0]);
        EXPECT_EQ(faults[0], c.error);
    }
}

// Content that would expand past the object bound is refused where it crosses it, before it
// uses memory without end: a huge field picture, and templates nesting templates.
TEST_F(TemplateTest, ExpansionPastTheObjectBoundIsAFaultOfItsFile) {
    // The limit is put into the expected text from the constant, but the row, column and counts
    // below are written out for a limit of 100,000 and have to change with it.
    const std::string bound = std::to_string(ContentLimits::MaxObjects);
    // 1,000 rows of 1,000 cells: a megabyte of picture, a million objects.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // The field object and rows 0 to 98 make 99,001 objects. Row 99 reaches 100,000 at column 998,
    // so column 999 is the first one over.
    for (int r = 0; r < 1000; ++r) rows.push_back(std::string(1000, 's'));
    // nlohmann reads a brace list of pairs that start with a string as an object. The extra braces
    // around the object F make "objects" an array with one element.
    const nlohmann::ordered_json picture = {
        {"objects",
         {{{"name", "F"},
           {"field", {{"step", {1, -1}}, {"legend", {{"s", "stone"}}}, {"rows", rows}}}}}}};
    // The field's own object is the first, so the 100,000th cell crosses the bound.
    EXPECT_EQ(FaultsOf("scenes/S.json", picture.dump()),
              std::vector<std::string>{"content/scenes/S.json: /objects/0/field/rows/99: expected "
                                       "at most " +
                                       bound +
                                       " objects in the scene, nested templates and field cells "
                                       "included (got 100001 at column 999)"});
    // The refused scene can still be found by name, but it is invalid and holds no nodes, not even
    // those counted before the limit.
    EXPECT_FALSE(content().FindScene("S")->isValid());
    EXPECT_TRUE(content().FindScene("S")->nodes().empty());
    folder.Remove("scenes/S.json");

    // Each template holds ten of the one before: 11, 111, 1111, ... objects.
    folder.Write("templates/nest0.json",
                 R"({"name": "N", "children": [{}, {}, {}, {}, {}, {}, {}, {}, {}, {}]})");
    // Each level is ten times the one before plus its own root, so nest8 would come to
    // 1,111,111,111 objects if it were expanded.
    for (int level = 1; level < 9; ++level) {
        const std::string inner = R"({"template": "nest)" + std::to_string(level - 1) + R"("})";
        std::string children;
        for (int i = 0; i < 10; ++i) children += (i ? ", " : "") + inner;
        folder.Write("templates/nest" + std::to_string(level) + ".json",
                     R"({"name": "N", "children": [)" + children + "]}");
    }
    folder.Write("scenes/S.json", R"({"objects": [{"template": "nest8"}]})");
    // nest4 would hold 111,111: its tenth child crosses the bound; what holds it is not built.
    EXPECT_EQ(content().Load(folder.root(), engine.types()), false);
    // Nine children of 11,111 and the root make exactly 100,000, which is still allowed; the tenth
    // brings 111,111. Only nest4 is reported, although nest5 to nest8 and the scene all build on
    // it.
    EXPECT_EQ(content().Errors(),
              std::vector<std::string>{"content/templates/nest4.json: /children/9/template: "
                                       "expected at most " +
                                       bound +
                                       " objects in the template, nested templates and field "
                                       "cells included (got 111111)"});
    EXPECT_TRUE(content().FindTemplate("nest4")->nodes().empty());
    // The scene's chain leads down to the refused template, so this checks that the scene itself
    // was not expanded to the limit either.
    EXPECT_LT(content().FindScene("S")->nodes().size(), size_t{100'000});
}

}  // namespace
}  // namespace engine
