// Field registration, the codecs of each field type, JSON record helpers and operations by name.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/content/ContentDatabase.h"
#include "engine/content/RecordJson.h"
#include "engine/content/TypeRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/storage/JsonText.h"
#include "engine/storage/JsonWriter.h"
#include "fixtures/ContentFolder.h"

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

// Gold is set to 7, so the numbers 2 to 6 belong to no enumerator; the enum case of the last test
// casts 3 to get a Kind without a name.
enum class Kind { Stone, Dirt, Gold = 7 };

// One field of each plain codec.
struct Sample {
    bool isOn = false;
    // The defaults here and below are part of what the tests expect: 5, 0.5 and "default" appear
    // in the expected text, so a changed default must be changed there too.
    int32_t count = 5;
    int64_t big = 0;
    float ratio = 0.5f;
    double precise = 0;
    std::string label = "default";
    Vec2 size{0, 0};
    Vec3 offset{0, 0, 0};
    // Stored as a quaternion but read and written as three Euler angles in degrees; the identity
    // comes out as [0,0,0].
    Quat turn = IdentityQuat();
    Color tint;
    Kind kind = Kind::Stone;
    std::vector<int32_t> numbers;
    std::vector<std::string> names;
    std::vector<Kind> kinds;
};

// A base that is not the first one, so its fields sit at an offset inside the derived record.
struct Padding {
    // Three doubles take up the start of Tool, so a Named field written at an offset counted from
    // the start of Tool would land in here and spoil the zeros.
    double pad[3] = {};
};
struct Named {
    std::string Name = "none";
    int Index = -1;
};
// Padding has to stay ahead of Named. With Named first, its fields could sit at offset 0 and a
// missing base adjustment would go unnoticed.
struct Tool : Padding, Named {
    float Damage = 33;
};

// Takes the registry as a parameter because it fills both the fixture's own registry and that of a
// running Engine. The order of the Field calls is the order of the keys in the written text, which
// the tests compare whole.
void RegisterSample(TypeRegistry& types) {
    types.RegisterEnum<Kind>("Kind",
                             {{"Stone", Kind::Stone}, {"Dirt", Kind::Dirt}, {"Gold", Kind::Gold}});
    types.RegisterRecord<Sample>("Sample", [](TypeBuilder<Sample>& t) {
        t.Field("isOn", &Sample::isOn)
            .Field("count", &Sample::count)
            .Field("big", &Sample::big)
            .Field("ratio", &Sample::ratio)
            .Field("precise", &Sample::precise)
            .Field("label", &Sample::label)
            .Field("size", &Sample::size)
            .Field("offset", &Sample::offset)
            .Field("turn", &Sample::turn)
            .Field("tint", &Sample::tint)
            .Field("kind", &Sample::kind)
            .Field("numbers", &Sample::numbers)
            .Field("names", &Sample::names)
            .Field("kinds", &Sample::kinds);
    });
}

class TypeRegistryTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture object for each test, so types and faults registered in one
    // test do not reach the next.
    TypeRegistryTest() { RegisterSample(types); }

    // Reads one field from `text` and writes the record back: the text of that field.
    std::string RoundTrip(const std::string& field, const std::string& text) {
        // A new record each time, so a value that was not read shows up as the default: "-42" for
        // count would come back as "5".
        Sample sample;
        std::vector<std::string> errors;
        // The field name and value are pasted into a one-key document, so `text` must be valid
        // JSON by itself; a text value brings its own quotes.
        const bool isRead =
            types.FromJson(sample, Json::parse("{\"" + field + "\": " + text + "}"), &errors);
        // The first error is read only if there is one. EXPECT rather than ASSERT lets the
        // remaining cases of the table run, and ASSERT could not be used in a function that
        // returns a string.
        EXPECT_TRUE(isRead) << field << " " << text << ": " << (errors.empty() ? "" : errors[0]);
        return DumpCompact(types.ToJson(sample)[field]);
    }

    TypeRegistry types;
};

TEST_F(TypeRegistryTest, EachCodecReadsAndWritesItsValue) {
    struct Case {
        const char* field;
        const char* input;
        const char* output;
    };
    // Input and output differ where the codec normalises: a turn of -90 is written as 270, a
    // three-part colour gains alpha 1, and the last two digits of "#00FF0000" are alpha 0. The big
    // value is 2^53 + 1, which a double cannot hold, so it must not pass through one. The float
    // 0.1 must print as 0.1 and not as the longer digits it gets when widened to double.
    const Case cases[] = {
        {"isOn", "true", "true"},
        {"count", "-42", "-42"},
        {"count", "3.0", "3"},  // a whole number with a point is still that int
        {"count", "2147483647", "2147483647"},
        {"big", "9007199254740993", "9007199254740993"},
        {"ratio", "0.1", "0.1"},
        {"ratio", "20000", "20000"},
        {"ratio", "12.5", "12.5"},
        {"precise", "0.1", "0.1"},
        {"precise", "-3.0", "-3"},
        {"label", "\"héllo\"", "\"héllo\""},
        {"size", "[1.5, -2]", "[1.5,-2]"},
        {"offset", "[0.1, 2, -3]", "[0.1,2,-3]"},
        {"turn", "[0, 90, 0]", "[0,90,0]"},
        {"turn", "[0, 0, -90]", "[0,0,270]"},
        {"tint", "[1, 0.5, 0]", "[1,0.5,0,1]"},
        {"tint", "[0, 0, 0, 0.25]", "[0,0,0,0.25]"},
        {"tint", "\"#ff0000\"", "[1,0,0,1]"},
        {"tint", "\"#00FF0000\"", "[0,1,0,0]"},
        {"kind", "\"Gold\"", "\"Gold\""},
        {"numbers", "[]", "[]"},
        {"numbers", "[1, 2, 3]", "[1,2,3]"},
        {"names", "[\"a\", \"b\"]", "[\"a\",\"b\"]"},
        {"kinds", "[\"Dirt\", \"Stone\"]", "[\"Dirt\",\"Stone\"]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RoundTrip(c.field, c.input), c.output) << c.field << " " << c.input;
    }
}

TEST_F(TypeRegistryTest, ToJsonWritesEveryFieldInDeclarationOrder) {
    Sample sample;
    sample.ratio = 0.1f;
    sample.precise = 20000;
    sample.names = {"x"};
    // Comparing the whole text pins the key order as well as the values. It needs an ordered
    // document, since plain nlohmann::json sorts its keys and would put "big" first.
    EXPECT_EQ(DumpCompact(types.ToJson(sample)),
              R"({"isOn":false,"count":5,"big":0,"ratio":0.1,"precise":20000,"label":"default",)"
              R"("size":[0,0],"offset":[0,0,0],"turn":[0,0,0],"tint":[1,1,1,1],"kind":"Stone",)"
              R"("numbers":[],"names":["x"],"kinds":[]})");
}

TEST_F(TypeRegistryTest, FromJsonKeepsDefaultsForMissingKeysAndIgnoresUnknownOnes) {
    Sample sample;
    std::vector<std::string> errors;
    EXPECT_TRUE(types.FromJson(sample, Json::parse(R"({"count": 9, "colour": "red"})"), &errors));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(sample.count, 9);
    EXPECT_EQ(sample.label, "default");
    // Exact comparison is fine here because 0.5 has an exact binary form.
    EXPECT_EQ(sample.ratio, 0.5f);
    // The plain nlohmann::json form reads the same.
    const nlohmann::json unordered = nlohmann::json::parse(R"({"label": "x"})");
    EXPECT_TRUE(types.FromJson(sample, unordered, &errors));
    EXPECT_EQ(sample.label, "x");
}

TEST_F(TypeRegistryTest, FromJsonReportsWrongTypesAndLeavesThoseFields) {
    struct Case {
        const char* json;
        const char* error;
    };
    // The numbers sit just or far outside their type: 2147483648 is one above the largest int32_t,
    // 1e30 exceeds int64_t, and 1e300 exceeds float. Paths start with a slash, and list positions
    // count from 0, so the "x" in [1, "x", 3] is /numbers/1.
    const Case cases[] = {
        {R"({"count": 1.9})", "/count: expected an int (got 1.9)"},
        {R"({"count": 2147483648})", "/count: expected an int (got 2147483648)"},
        {R"({"count": "3"})", "/count: expected an int (got \"3\")"},
        {R"({"big": 1e30})", "/big: expected a 64-bit int (got 1e+30)"},
        {R"({"isOn": 1})", "/isOn: expected a bool (got 1)"},
        {R"({"ratio": true})", "/ratio: expected a float (got true)"},
        {R"({"ratio": 1e300})", "/ratio: expected a float (got 1e+300)"},
        {R"({"label": null})", "/label: expected a text (got null)"},
        {R"({"size": [1]})", "/size: expected [x, y] (got [1])"},
        {R"({"offset": [1, 2, "3"]})", "/offset: expected [x, y, z] (got [1,2,\"3\"])"},
        {R"({"turn": {"y": 90}})", "/turn: expected Euler angles [x, y, z] (got {\"y\":90})"},
        {R"({"tint": [2, 0, 0]})", "/tint: expected a colour"},
        {R"({"tint": "#12345"})", "/tint: expected a colour"},
        {R"({"tint": "#gg0000"})", "/tint: expected a colour"},
        {R"({"kind": "Lava"})",
         "/kind: expected a Kind (\"Stone\", \"Dirt\", \"Gold\") (got \"Lava\")"},
        {R"({"numbers": [1, "x", 3]})", "/numbers/1: expected an int (got \"x\")"},
        {R"({"numbers": 4})", "/numbers: expected a list (got 4)"},
    };
    for (const Case& c : cases) {
        Sample sample;
        // A list that is not the default makes a partial read visible: filling the field in place
        // from [1, "x", 3] would leave something other than [7].
        sample.numbers = {7};
        std::vector<std::string> errors;
        EXPECT_FALSE(types.FromJson(sample, Json::parse(c.json), &errors)) << c.json;
        // ASSERT, because errors[0] below needs an element; exactly one also means a bad list item
        // is not reported again for the list itself.
        ASSERT_EQ(errors.size(), 1u) << c.json;
        // rfind with position 0 can match only at the start, so this is a prefix test. The colour
        // cases rely on it, as they give just the beginning of their message.
        EXPECT_EQ(errors[0].rfind(c.error, 0), 0u) << errors[0];
        // Every field, the one at fault included, still holds what it held.
        EXPECT_EQ(DumpCompact(types.ToJson(sample)), DumpCompact(types.ToJson([] {
                      Sample fresh;
                      fresh.numbers = {7};
                      return fresh;
                  }())))
            << c.json;
    }
}

TEST_F(TypeRegistryTest, FromJsonReadsTheGoodKeysAndReportsEachBadOne) {
    Sample sample;
    std::vector<std::string> errors;
    // The good key stands between two bad ones in the document, so stopping at the first error
    // would lose either the label or the second report.
    EXPECT_FALSE(types.FromJson(sample, Json::parse(R"({"count": "x", "label": "ok", "isOn": 0})"),
                                &errors));
    EXPECT_EQ(errors.size(), 2u);
    EXPECT_EQ(sample.label, "ok");
    // A document that is not an object has no keys to read and fails as a whole. The vector still
    // goes in with the earlier errors, so its size is not checked again.
    EXPECT_FALSE(types.FromJson(sample, Json::parse("[1]"), &errors));
}

TEST_F(TypeRegistryTest, InheritedFieldsReachTheBaseInsideTheDerivedObject) {
    // Named has to be registered before Tool, because Inherit records a fault for a base the
    // registry does not know yet.
    types.RegisterRecord<Named>("Named", [](TypeBuilder<Named>& t) {
        t.Field("Name", &Named::Name).Field("Index", &Named::Index);
    });
    // Inherit comes before Damage, and that puts the base's keys first in the text expected below.
    types.RegisterRecord<Tool>(
        "Tool", [](TypeBuilder<Tool>& t) { t.Inherit<Named>().Field("Damage", &Tool::Damage); });
    Tool tool;
    std::vector<std::string> errors;
    EXPECT_TRUE(
        types.FromJson(tool, Json::parse(R"({"Name": "pick", "Index": 3, "Damage": 5})"), &errors));
    EXPECT_EQ(tool.Name, "pick");
    EXPECT_EQ(tool.Index, 3);
    EXPECT_EQ(tool.Damage, 5);
    // Shows that the writes went to the Named part and not to the start of the object, where pad
    // lies.
    EXPECT_EQ(tool.pad[0], 0.0);
    EXPECT_EQ(DumpCompact(types.ToJson(tool)), R"({"Name":"pick","Index":3,"Damage":5})");
}

// The free ToJson and FromJson take no registry argument, so the Engine has to be alive, and
// Sample registered in its types, before they are called.
TEST(RecordJsonTest, SaveHelpersUseTheRunningEnginesTypes) {
    Engine engine;
    RegisterSample(engine.types());
    Sample sample;
    sample.ratio = 20000.0f;
    sample.label = "saved";
    const std::string text = DumpCompact(ToJson(sample));
    // The first 50 characters end inside the key "precise", far enough to cover the ratio, which
    // must be 20000 without a decimal point.
    EXPECT_EQ(text.substr(0, 50), R"({"isOn":false,"count":5,"big":0,"ratio":20000,"pre)");

    Sample loaded;
    std::vector<std::string> errors;
    // Parsing into plain nlohmann::json sorts the keys, yet the text below comes out the same:
    // reading goes by key, and writing follows registration order.
    EXPECT_TRUE(FromJson(loaded, nlohmann::json::parse(text), &errors));
    EXPECT_EQ(DumpCompact(ToJson(loaded)), text);
    // A failed read is not rolled back: count keeps its 5, but the good label is stored although
    // the call returns false.
    EXPECT_FALSE(FromJson(loaded, Json::parse(R"({"count": 0.5, "label": "kept"})"), &errors));
    EXPECT_EQ(errors, (std::vector<std::string>{"/count: expected an int (got 0.5)"}));
    EXPECT_EQ(loaded.count, 5);
    EXPECT_EQ(loaded.label, "kept");
}

// Components with operations, one of them inherited from an abstract base.
class Counter : public Component {
  public:
    // Being pure virtual, this makes Counter abstract, so the registry can take its fields and
    // operations but has no way to construct one.
    virtual void Tick() = 0;
    // Neither virtual nor repeated in Clicker, so calling it by name on a Clicker goes through the
    // operations inherited from Counter.
    void Reset() { count = 0; }
    int count = 0;
};

class Clicker : public Counter {
  public:
    void Tick() override { ++count; }
    // Returns bool where Tick and Reset return void, so operations of both shapes get registered
    // and invoked.
    bool Double() {
        count *= 2;
        return true;
    }
    std::string caption = "press";
};

struct Other {
    int count = 0;
};
// Derives from Named so that Inherit<Named> compiles; the fault comes from the order of
// registration at run time, not from the C++ types.
struct Orphan : Named {};

// Registration faults are kept and make every content load fail, in every build: a name taken
// twice keeps its first type, and a base registered too late is named instead of dropped.
TEST_F(TypeRegistryTest, RegistrationFaultsAreKeptAndStopTheContentLoad) {
    // The fixture has already registered Kind and Sample, so an empty list here means that the
    // faults below all come from this test.
    EXPECT_TRUE(types.Faults().empty());
    // The name is taken by the fixture's Sample, a different C++ type, so this second registration
    // must be turned down.
    types.RegisterRecord<Other>("Sample",
                                [](TypeBuilder<Other>& t) { t.Field("count", &Other::count); });
    // Has to stay ahead of the registration of Named below; after it, the same call would be valid
    // and the second fault would vanish.
    types.RegisterRecord<Orphan>("Orphan", [](TypeBuilder<Orphan>& t) { t.Inherit<Named>(); });
    types.RegisterRecord<Named>("Named", [](TypeBuilder<Named>& t) {
        // One builder yields two faults, the repeated "Name" and the reserved key "id", which
        // shows that registration goes on after the first.
        t.Field("Name", &Named::Name).Field("Name", &Named::Name).Field("id", &Named::Index);
    });
    EXPECT_EQ(types.Faults(),
              (std::vector<std::string>{
                  "Sample: the type name is registered twice; the first registration stays",
                  "Orphan: inherits the fields of a type not registered yet",
                  "Named: field \"Name\" registered twice",
                  "Named: field \"id\": \"id\" names the record"}));
    // The name must still lead to the first type, not to Other.
    EXPECT_EQ(types.FindRecord("Sample"), types.RecordTypeOf<Sample>());

    ContentDatabase content;
    // The source directory macro must expand to a string literal, since it is joined to "/content"
    // at compile time.
    EXPECT_FALSE(content.Load(PICKFALL_SOURCE_DIR "/content", types));
    // Four errors for four registry faults, so the content itself adds none; ASSERT guards the
    // index used next.
    ASSERT_EQ(content.Errors().size(), 4u);
    EXPECT_EQ(content.Errors()[1],
              "type registry: Orphan: inherits the fields of a type not registered yet");
}

TEST_F(TypeRegistryTest, OperationsAreInvokedByName) {
    // Counter comes first because Clicker inherits its count field and its Reset operation.
    // Registering it works although it is abstract.
    types.RegisterComponent<Counter>("Counter", [](TypeBuilder<Counter>& t) {
        t.Field("count", &Counter::count).Operation("Reset", &Counter::Reset);
    });
    types.RegisterComponent<Clicker>("Clicker", [](TypeBuilder<Clicker>& t) {
        t.Inherit<Counter>()
            .Field("caption", &Clicker::caption)
            .Operation("Tick", &Clicker::Tick)
            .Operation("Double", &Clicker::Double);
    });
    std::unique_ptr<Component> made = types.CreateComponent("Clicker");
    ASSERT_TRUE(made);
    EXPECT_EQ(ComponentType::NameOf(*made), "Clicker");
    // The cast is unchecked and relies on the registry having built a Clicker for that name, which
    // the line above tests.
    auto& clicker = static_cast<Clicker&>(*made);

    EXPECT_TRUE(types.InvokeOperation(clicker, "Tick"));
    EXPECT_TRUE(types.InvokeOperation(clicker, "Tick"));
    EXPECT_TRUE(types.InvokeOperation(clicker, "Double"));
    // Two ticks give 2 and doubling gives 4; a skipped or repeated call would give another number.
    EXPECT_EQ(clicker.count, 4);
    EXPECT_EQ(DumpCompact(types.DumpFields(clicker)), R"({"count":4,"caption":"press"})");
    EXPECT_TRUE(types.InvokeOperation(clicker, "Reset"));
    EXPECT_EQ(clicker.count, 0);
    // Operation names are case-sensitive, and an unknown name returns false.
    EXPECT_FALSE(types.InvokeOperation(clicker, "tick"));
    EXPECT_FALSE(types.InvokeOperation(clicker, "Explode"));

    // An abstract type lends its fields but cannot be created.
    EXPECT_EQ(types.CreateComponent("Counter"), nullptr);
    EXPECT_EQ(types.CreateComponent("Unknown"), nullptr);
    // A component made directly, not by the registry, is still found by its C++ type.
    Clicker direct;
    EXPECT_TRUE(types.InvokeOperation(direct, "Tick"));
    EXPECT_EQ(direct.count, 1);
}

// A record of every field kind, for the text written without a document.
struct Ore {
    int Value = 0;
};

// A value with a codec of its own that writes only a document.
struct Pair {
    int first = 1;
    std::string second = "b";
};

}  // namespace

// A specialisation must be declared in a namespace that encloses its template, so the unnamed
// namespace is closed before it and opened again after. It must also come before
// RegisterEverything, the first code that needs the codec.
template <>
struct Codec<Pair> : ValueCodec<Pair> {
    // Accepts any input and leaves the value as it is; the test with Pair fields only writes them.
    static bool Read(const codec::Json&, Pair&, ReadContext&) { return true; }
    // nlohmann::json turns a braced list of pairs that begin with strings into an object, so a
    // default Pair becomes {"first":1,"second":"b"}.
    static codec::Json Write(const Pair& value, const WriteContext&) {
        return {{"first", value.first}, {"second", value.second}};
    }
};

namespace {

struct Everything {
    bool flag = false;
    int32_t small = 5;
    int64_t big = 0;
    float ratio = 0.5f;
    double precise = 0;
    std::string label = "default";
    Vec2 size{0, 0};
    Vec3 offset{0, 0, 0};
    Quat turn = IdentityQuat();
    Color tint;
    Kind kind = Kind::Stone;
    std::vector<int32_t> numbers;
    std::vector<float> floats;
    std::vector<double> doubles;
    std::vector<std::string> names;
    std::vector<Kind> kinds;
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so it
    // needs its own place among the list fields.
    std::vector<bool> flags;
    const Ore* ore = nullptr;
    Ore* changeableOre = nullptr;
    std::vector<const Ore*> ores;
    // Registered under the key "template", which cannot be a member name because it is a C++
    // keyword.
    TemplateRef tmpl;
    SpriteRef icon;
    Pair pair;
    std::vector<Pair> pairs;
};

// A field added to Everything is covered by the comparison only once it is registered here as
// well.
void RegisterEverything(TypeRegistry& types) {
    types.RegisterRecord<Ore>("Ore", [](TypeBuilder<Ore>& t) { t.Field("Value", &Ore::Value); });
    types.RegisterRecord<Everything>("Everything", [](TypeBuilder<Everything>& t) {
        t.Field("flag", &Everything::flag)
            .Field("small", &Everything::small)
            .Field("big", &Everything::big)
            .Field("ratio", &Everything::ratio)
            .Field("precise", &Everything::precise)
            .Field("label", &Everything::label)
            .Field("size", &Everything::size)
            .Field("offset", &Everything::offset)
            .Field("turn", &Everything::turn)
            .Field("tint", &Everything::tint)
            .Field("kind", &Everything::kind)
            .Field("numbers", &Everything::numbers)
            .Field("floats", &Everything::floats)
            .Field("doubles", &Everything::doubles)
            .Field("names", &Everything::names)
            .Field("kinds", &Everything::kinds)
            .Field("flags", &Everything::flags)
            .Field("ore", &Everything::ore)
            .Field("changeableOre", &Everything::changeableOre)
            .Field("ores", &Everything::ores)
            .Field("template", &Everything::tmpl)
            .Field("icon", &Everything::icon)
            .Field("pair", &Everything::pair)
            .Field("pairs", &Everything::pairs);
    });
}

// The text written straight from the fields is the dump of the record's document, for each kind
// of field and the values where the two could part: odd floats and doubles, bytes a string must
// escape or replace, enum values without a name, references to records outside the content.
TEST_F(TypeRegistryTest, TheTextWrittenWithoutADocumentIsTheDocumentsDump) {
    // Must run before the content is loaded, because the files below name the type Ore and the
    // load looks types up in this registry.
    RegisterEverything(types);
    fixtures::ContentFolder folder;
    folder.Write("config/ores.json", R"([{"type": "Ore", "id": "gold", "Value": 3},
        {"type": "Ore", "id": "coal"}])");
    folder.Write("templates/rock.json", R"({"name": "Rock"})");
    folder.Write("sprites/pick.json", R"({"palette": {"a": "#ff0000"}, "rows": ["a"]})");
    ContentDatabase content;
    ASSERT_TRUE(content.Load(folder.root(), types));
    Ore* gold = content.FindRecord<Ore>("gold");
    Ore* coal = content.FindRecord<Ore>("coal");
    // The cases dereference nothing themselves, but with null here the case of records by id would
    // silently test null references instead.
    ASSERT_TRUE(gold && coal);
    // Static, so that lambdas without a capture can take its address. It never enters the
    // ContentDatabase, which makes it a reference without an id there.
    static Ore notContent;

    // As constexpr values, this and DoubleInf can be read inside lambdas that capture nothing.
    constexpr float Inf = std::numeric_limits<float>::infinity();
    constexpr double DoubleInf = std::numeric_limits<double>::infinity();
    struct Case {
        const char* name;
        // std::function lets one table hold lambdas with and without captures; each receives a
        // record with its defaults and changes just what its case is about.
        std::function<void(Everything&)> change;
    };
    const Case cases[] = {
        {"defaults", [](Everything&) {}},
        {"ints at their ends",
         [](Everything& e) {
             e.flag = true;
             e.small = std::numeric_limits<int32_t>::min();
             e.big = std::numeric_limits<int64_t>::max();
             e.numbers = {std::numeric_limits<int32_t>::max(), -1, 0};
         }},
        {"floats",
         [](Everything& e) {
             e.ratio = -0.0f;
             // Holds the ends of the float range, from the smallest subnormal 1e-45 to the largest
             // finite value, along with infinities and NAN, which JSON numbers cannot express.
             // 16777217 is 2^24 + 1 and rounds to 16777216 when stored as a float.
             e.floats = {0.1f, 20000,       12.5f, 1e-45f, 3.4028235e38f, -Inf,    Inf,
                         NAN,  16777217.0f, 1e20f, -1e19f, 0.3f,          1.0f / 3};
             e.size = {-0.0f, 1e-7f};
             e.offset = {Inf, NAN, 123456.7f};
             e.turn = QuatFromEuler(Vec3(10, 20, 30));
             e.tint = {0.1f, 0.2f, 0.3f, 0.4f};
         }},
        {"doubles",
         [](Everything& e) {
             e.precise = 9007199254740992.0;  // 2^53, still whole
             // 2^53 + 2 and -2^53 are whole numbers around the limit up to which a double holds
             // every integer; 5e-324 is the smallest subnormal double.
             e.doubles = {0.1,
                          -0.0,
                          9007199254740994.0,
                          -9007199254740992.0,
                          1e300,
                          -1e-300,
                          DoubleInf,
                          -DoubleInf,
                          NAN,
                          123456789.5,
                          1e16,
                          5e-324};
         }},
        {"strings with odd bytes",
         [](Everything& e) {
             // The length is given because construction from a plain literal would stop at the
             // zero byte; the text is 3 + 1 + 6 = 10 bytes.
             e.label = std::string("nul\0inside", 10);
             // The first five entries are valid UTF-8, including control characters and sequences
             // of two and four bytes. The last four are not: a stray byte, a sequence cut short,
             // an overlong form of the slash and an encoded surrogate.
             e.names = {"",
                        "\"quoted\" \\ slash",
                        "\b\f\n\r\t\x01\x1f\x7f",
                        "h\xc3\xa9llo",
                        "\xf0\x9f\x98\x80",
                        "bad \xff byte",
                        "cut \xc3",
                        "overlong \xc0\xaf",
                        "surrogate \xed\xa0\x80"};
         }},
        {"enums by name or number",
         [](Everything& e) {
             // Casting a number without an enumerator is well defined, because an enum class has
             // int as its underlying type; 3 falls in the gap before Gold, and -2 below is
             // negative.
             e.kind = static_cast<Kind>(3);
             e.kinds = {Kind::Gold, static_cast<Kind>(-2), Kind::Dirt};
             e.flags = {true, false, true};
         }},
        {"records by id or null",
         [&](Everything& e) {
             e.ore = gold;
             e.changeableOre = coal;
             // Mixes known, null and unknown references in one list, so both writers must treat
             // every element by itself and keep its place.
             e.ores = {coal, nullptr, &notContent, gold};
         }},
        {"a record outside the content",
         [](Everything& e) {
             e.ore = &notContent;
             e.changeableOre = &notContent;
         }},
        {"templates, sprites and values of codecs of their own",
         [&](Everything& e) {
             e.tmpl = content.FindTemplate("rock");
             e.icon = content.FindSprite("pick");
             // The odd byte passes through Pair's own codec, so a string inside a document built
             // by a codec must be treated like a plain string field.
             e.pair = {-7, "\xff odd"};
             // The empty braces give a Pair with its defaults, 1 and "b".
             e.pairs = {{}, {2, "x"}};
         }},
    };
    for (const Case& c : cases) {
        Everything record;
        c.change(record);
        // The cast gives both entries the same type; a bare nullptr would stop the list's type
        // from being deduced. The second pass covers references written with no content to look
        // them up in.
        for (const ContentDatabase* database : {&content, static_cast<ContentDatabase*>(nullptr)}) {
            SCOPED_TRACE(std::string(c.name) + (database ? "" : ", with no content"));
            // Text already in the string must survive, which shows that the writer appends and
            // does not clear.
            std::string text = "kept ";
            JsonWriter writer(text);
            types.AppendJson(record, writer, database);
            EXPECT_TRUE(writer.isComplete());
            // The expected text is built from the document rather than spelled out, so this test
            // proves that both paths agree, not what the text should be; the exact forms are
            // pinned by the tests further up.
            EXPECT_EQ(text, "kept " + DumpCompact(types.ToJson(record, database)));
        }
    }
}

}  // namespace
}  // namespace engine
