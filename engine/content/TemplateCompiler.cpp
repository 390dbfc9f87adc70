/*
 * Compiles one JSON document into a template's flat node list in two stages. The first walks the
 * document: objects are added or overridden, nested templates are copied in, field pictures are
 * expanded into cells, and each component entry is put in pending. The second, CompileComponents,
 * compiles the waiting field values with this compiler as the ObjectScope, so Link can turn paths
 * into node offsets or leave them for build time. The pending entries point into the document,
 * which must stay alive and unchanged until Compile returns. Faults are gathered in the
 * ReadContext and leave the template invalid.
 */
#include "engine/content/TemplateCompiler.h"

#include <algorithm>

#include "engine/content/ContentLimits.h"
#include "engine/content/FieldCodecs.h"
#include "engine/content/ProjectSettings.h"
#include "engine/content/TypeRegistry.h"

namespace engine {

namespace {
using Json = nlohmann::ordered_json;

// A leading dot alone does not make a path relative: "../a" is relative, but ".a" names a root
// called ".a".
bool IsRelative(std::string_view path) {
    return path == "." || path == ".." || path.starts_with("./") || path.starts_with("../");
}

std::string Quoted(std::string_view text) {
    std::string quoted(1, '"');
    quoted.append(text).push_back('"');
    return quoted;
}
}  // namespace

// The compiler works directly on the template's own node list, so nothing has to be copied back at
// the end.
TemplateCompiler::TemplateCompiler(Template& tmpl, ReadContext& ctx, const TypeRegistry& types,
                                   const ProjectSettings& project, TemplateSource templates)
    : tmpl(tmpl),
      nodes(tmpl.templateNodes),
      ctx(ctx),
      types(types),
      project(project),
      templates(std::move(templates)) {}

void TemplateCompiler::Compile(const Json& document) {
    // The error list may already hold faults from earlier work, so the template is judged by
    // whether the list grows from here on.
    const size_t faultsBefore = ctx.errorCount();
    tmpl.state = Template::State::Compiling;
    nodes.clear();
    // A template file of one object may name a template of its own; a scene's "template" is the
    // shared tree it is built on.
    const bool isTree = document.is_object() &&
                        (document.contains("objects") ||
                         (tmpl.kind() == Template::Kind::Scene && document.contains("template")));
    if (tmpl.kind() == Template::Kind::Template && !isTree) {
        // A document that is not an object also comes this way, and AddObject reports it.
        AddObject(document, -1);
    } else if (!isTree) {
        ctx.Expected("a scene {\"objects\": [...]}", document);
    } else {
        tmpl.isFileSceneTree = tmpl.kind() == Template::Kind::Template;
        CompileTree(document);
    }
    if (isOverBound) {
        // Nothing of a template past the bound is kept or built.
        nodes.clear();
        nodes.shrink_to_fit();
        // The pending entries index the nodes just dropped, so they must go too. CompileComponents
        // then has nothing to do.
        pending.clear();
    }
    // This runs after faults in the first stage as well, so faulty field values are reported in
    // the same compile.
    CompileComponents();
    tmpl.state = Template::State::Compiled;
    // A document that yields no nodes is not valid even without a fault, for example {"objects":
    // []}. A valid template therefore has a first node for root() to return.
    tmpl.isClean = ctx.errorCount() == faultsBefore && !nodes.empty();
}

// {"template": "id", "objects": [...]}: the shared tree's objects first, then the file's own, each
// overriding the shared root of its name or adding a root.
void TemplateCompiler::CompileTree(const Json& document) {
    // The shared tree is copied first wherever "template" stands in the file. The result counts
    // all its nodes, not just the roots: with 7 copied they hold indices 0 to 6, and 7 is the
    // limit for the name search below.
    const int sharedRoots = AddSharedTree(document);
    for (const auto& [key, value] : document.items()) {
        if (key == "template") continue;
        auto step = ctx.Enter(key);
        if (key != "objects") {
            ctx.Fail("expected \"objects\" or \"template\", no scene key " + Quoted(key));
        } else if (!value.is_array()) {
            ctx.Expected("a list of objects", value);
        } else {
            for (size_t i = 0; i < value.size(); ++i) {
                auto item = ctx.Enter(i);
                // Objects this file adds lie past the limit, so two new entries of the same name
                // give two roots. Two entries naming the same shared root both override that root,
                // the later one on top.
                const int shared = FindOwnChild(-1, value[i], sharedRoots);
                if (shared >= 0) {
                    OverrideObject(value[i], shared);
                } else {
                    AddObject(value[i], -1);
                }
            }
        }
    }
}

// Copies the tree the document's "template" names; the number of nodes copied (0 without one).
int TemplateCompiler::AddSharedTree(const Json& document) {
    auto found = document.find("template");
    if (found == document.end()) return 0;
    auto step = ctx.Enter("template");
    if (!found->is_string()) {
        ctx.Expected("a scene template id", *found);
        return 0;
    }
    const Template* source = templates(found->get_ref<const std::string&>(), ctx);
    // No message is added here for a template that is missing or empty. The file's own objects are
    // then read as plain new roots.
    if (!source || source->nodes().empty()) return 0;
    if (!source->isSceneTree()) {
        ctx.Fail("expected a template of several objects {\"objects\": [...]}, " +
                 Quoted(source->id()) + " is one object");
        return 0;
    }
    // The room is checked before anything is copied, so the list does not grow past the bound.
    if (!HasRoomFor(source->nodes().size())) return 0;
    AddTemplateInstance(*source, -1);
    return static_cast<int>(source->nodes().size());
}

// The child of `parent` (a root for -1) among the first `limit` nodes whose name the entry gives;
// -1 when there is none or the entry names none.
int TemplateCompiler::FindOwnChild(int parent, const Json& entry, int limit) const {
    if (!entry.is_object()) return -1;
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string()) return -1;
    const std::string& wanted = name->get_ref<const std::string&>();
    // Children stand after their parent in the list, so the search can start right behind it: at 3
    // for parent 2, and at 0 for the roots. The first of several equal names wins.
    for (int i = std::max(parent + 1, 0); i < limit; ++i) {
        if (nodes[i].parent == parent && nodes[i].name == wanted) return i;
    }
    return -1;
}

// An entry that overrides an object of the shared tree: its keys replace the object's, its
// components override those of the same type (others are added), its children override the
// children of their name (others are added), its field adds to the object's field.
void TemplateCompiler::OverrideObject(const Json& json, int node) {
    for (const auto& [key, value] : json.items()) {
        if (key == "children" || key == "field") continue;
        auto step = ctx.Enter(key);
        if (key == "components") {
            // Every component the object has at this moment can be overridden. The count is taken
            // before the list is read, so two entries of one new type add two components.
            AddComponents(value, node, nodes[node].components.size());
        } else if (key == "template") {
            ctx.Fail("expected no \"template\" on an object that overrides the shared " +
                     Quoted(nodes[node].name) + " (rename it to add an object)");
        } else if (!ReadObjectKey(key, value, node)) {
            ctx.Fail(
                "expected an object key (name, active, tag, layer, position, rotation, scale, "
                "components, children, field), no key " +
                Quoted(key));
        }
    }
    if (auto found = json.find("children"); found != json.end()) {
        auto step = ctx.Enter("children");
        if (!found->is_array()) {
            ctx.Expected("a list of objects", *found);
        } else {
            // Only the children the shared tree gave are overridden; added ones come after them.
            const int limit = static_cast<int>(nodes.size());
            for (size_t i = 0; i < found->size(); ++i) {
                auto item = ctx.Enter(i);
                const int shared = FindOwnChild(node, (*found)[i], limit);
                if (shared >= 0) {
                    // Overriding goes down the tree by name, so an entry need only give the keys
                    // that differ at each level.
                    OverrideObject((*found)[i], shared);
                } else {
                    AddObject((*found)[i], node);
                }
            }
        }
    }
    // The field comes last, so its cells stand behind the listed children among the object's
    // children.
    if (auto found = json.find("field"); found != json.end()) {
        auto step = ctx.Enter("field");
        AddField(*found, node);
    }
}

// Must be asked before nodes are added. The bound itself is allowed: were it 100, with 98 nodes
// present, 2 more would fit and 3 would be reported as 101. The first refusal sets isOverBound,
// after which each call refuses without a message, so a compile reports this fault once.
bool TemplateCompiler::HasRoomFor(size_t count, const std::string& where) {
    if (isOverBound) return false;
    const size_t total = nodes.size() + count;
    if (total <= ContentLimits::MaxObjects) return true;
    isOverBound = true;
    const char* kind = tmpl.kind() == Template::Kind::Template ? "template" : "scene";
    ctx.Fail("expected at most " + std::to_string(ContentLimits::MaxObjects) + " objects in the " +
             kind + ", nested templates and field cells included (got " + std::to_string(total) +
             where + ")");
    return false;
}

// Nodes are handed around by index because growing the list may move them, which would leave
// references to them dangling.
int TemplateCompiler::AddNode(int parent) {
    nodes.emplace_back();
    nodes.back().parent = parent;
    return static_cast<int>(nodes.size()) - 1;
}

// Appends a copy of the source's nodes and shifts their parent indices. With 5 nodes present and
// parent 2, source parents -1, 0, 1 become 2, 5, 6. Links inside the copied values are offsets
// between nodes, so they stay right at the new base. The source must not be the template being
// compiled, since its list would grow while it is walked.
int TemplateCompiler::AddTemplateInstance(const Template& source, int parent) {
    const int base = static_cast<int>(nodes.size());
    for (const TemplateNode& node : source.nodes()) {
        nodes.push_back(node);
        nodes.back().parent = node.parent < 0 ? parent : node.parent + base;
    }
    return base;
}

// Returns the index of the new node, or -1 when nothing was added: the entry is no object, or the
// bound is reached.
int TemplateCompiler::AddObject(const Json& json, int parent) {
    if (!json.is_object()) {
        ctx.Expected("an object {\"name\": ..., \"components\": [...], ...}", json);
        return -1;
    }
    // A template instance starts as a copy of the template; the keys below override its root.
    int node = -1;
    size_t overridable = 0;
    if (auto found = json.find("template"); found != json.end()) {
        auto step = ctx.Enter("template");
        const Template* source = nullptr;
        if (!found->is_string()) {
            ctx.Expected("a template id", *found);
        } else {
            source = templates(found->get_ref<const std::string&>(), ctx);
        }
        if (source && source->isSceneTree()) {
            ctx.Fail("expected a template of one object, " + Quoted(source->id()) +
                     " is a tree of several (a scene's \"template\")");
            source = nullptr;
        }
        if (source && !source->nodes().empty()) {
            if (!HasRoomFor(source->nodes().size())) return -1;
            node = AddTemplateInstance(*source, parent);
            // Only the components the root brought along can be overridden. For a new object the
            // count stays 0, so each entry adds one.
            overridable = nodes[node].components.size();
        }
    }
    // This also catches a "template" that could not be used: an empty node takes its place, so the
    // remaining keys and children are still checked.
    if (node < 0) {
        if (!HasRoomFor(1)) return -1;
        node = AddNode(parent);
    }

    for (const auto& [key, value] : json.items()) {
        if (key == "template" || key == "children" || key == "field") continue;
        auto step = ctx.Enter(key);
        if (key == "components") {
            AddComponents(value, node, overridable);
        } else if (!ReadObjectKey(key, value, node)) {
            ctx.Fail(
                "expected an object key (name, active, tag, layer, position, rotation, scale, "
                "components, children, template, field), no key " +
                Quoted(key));
        }
    }
    // Children after the object's own keys, so nodes stay in hierarchy order.
    if (auto found = json.find("children"); found != json.end()) {
        auto step = ctx.Enter("children");
        if (!found->is_array()) {
            ctx.Expected("a list of objects", *found);
        } else {
            for (size_t i = 0; i < found->size(); ++i) {
                auto item = ctx.Enter(i);
                // Unlike in OverrideObject, a child here is added even when the copied template
                // has a child of that name. A child that fails does not stop the ones after it.
                AddObject((*found)[i], node);
            }
        }
    }
    if (auto found = json.find("field"); found != json.end()) {
        auto step = ctx.Enter("field");
        AddField(*found, node);
    }
    return node;
}

// The placement and flags of an object; false for a key that is not one of them.
bool TemplateCompiler::ReadObjectKey(const std::string& key, const Json& value, int node) {
    // This reference holds because nothing in the method adds nodes.
    TemplateNode& target = nodes[node];
    if (key == "name") {
        if (!value.is_string() || value.get_ref<const std::string&>().empty()) {
            ctx.Expected("a name", value);
        } else if (value.get_ref<const std::string&>().find('/') != std::string::npos) {
            // The slash separates names in object paths, so a name containing one could not be
            // reached by path.
            ctx.Expected("a name without '/'", value);
        } else {
            target.name = value.get<std::string>();
        }
    } else if (key == "active") {
        Codec<bool>::Read(value, target.isActive, ctx);
    } else if (key == "tag") {
        if (!value.is_string()) {
            ctx.Expected("a tag", value);
        } else if (!project.HasTag(value.get_ref<const std::string&>())) {
            ctx.Fail("expected a tag of the project settings, no tag " +
                     Quoted(value.get<std::string>()));
        } else {
            target.tag = value.get<std::string>();
        }
    } else if (key == "layer") {
        // -1 stands both for a value that is no string and for an unknown layer name. The branches
        // below tell them apart for the message.
        const int layer =
            value.is_string() ? project.layers().IndexOf(value.get<std::string>()) : -1;
        if (!value.is_string()) {
            ctx.Expected("a layer", value);
        } else if (layer < 0) {
            ctx.Fail("expected a layer of the project settings, no layer " +
                     Quoted(value.get<std::string>()));
        } else {
            target.layer = layer;
        }
    } else if (key == "position") {
        Codec<Vec3>::Read(value, target.position, ctx);
    } else if (key == "rotation") {
        Codec<Quat>::Read(value, target.rotation, ctx);
    } else if (key == "scale") {
        Codec<Vec3>::Read(value, target.scale, ctx);
    } else {
        return false;
    }
    // True even when the value was at fault. That has been reported already, and false would make
    // the caller report the key as unknown as well.
    return true;
}

// The registered, creatable type a component entry names; null (with a fault) otherwise.
const ComponentType* TemplateCompiler::ReadComponentType(const Json& component) {
    auto typeKey = component.find("type");
    if (typeKey == component.end()) {
        // Reported at the component itself, as there is no "type" key to point to.
        ctx.Fail("expected a component {\"type\": ..., fields...} (got no \"type\")");
        return nullptr;
    }
    auto step = ctx.Enter("type");
    if (!typeKey->is_string()) {
        ctx.Expected("a component type", *typeKey);
        return nullptr;
    }
    const ComponentType* type = types.FindComponent(typeKey->get_ref<const std::string&>());
    if (!type) {
        ctx.Fail("expected a component type, no type " + Quoted(typeKey->get<std::string>()));
        return nullptr;
    }
    if (!type->factory) {
        ctx.Fail("expected a component type that can be created, " + Quoted(type->name) +
                 " only lends its fields to others");
        return nullptr;
    }
    return type;
}

// The object's list of components; the first `overridable` ones came from a template.
void TemplateCompiler::AddComponents(const Json& list, int node, size_t overridable) {
    if (!list.is_array()) {
        ctx.Expected("a list of components", list);
        return;
    }
    for (size_t i = 0; i < list.size(); ++i) {
        auto item = ctx.Enter(i);
        AddComponent(list[i], node, overridable);
    }
}

// A component of the object. On a template instance, a component whose type the template root
// already has overrides that component's fields instead of adding another.
void TemplateCompiler::AddComponent(const Json& json, int node, size_t overridable) {
    if (!json.is_object()) {
        ctx.Expected("a component {\"type\": ..., fields...}", json);
        return;
    }
    const ComponentType* type = ReadComponentType(json);
    if (!type) return;
    std::vector<TemplateComponent>& components = nodes[node].components;
    // Only the first `overridable` components are searched. If the template root has one component
    // of type T, two entries of T both change that one; if it has none, they add two.
    auto existing = std::find_if(components.begin(), components.begin() + overridable,
                                 [type](const TemplateComponent& c) { return c.type == type; });
    // Kept as an index because push_back may move the components and invalidate the iterator.
    int index = static_cast<int>(existing - components.begin());
    if (existing == components.begin() + overridable) {
        components.push_back({type, true, {}});
        index = static_cast<int>(components.size()) - 1;
    }
    if (auto enabled = json.find("enabled"); enabled != json.end()) {
        auto enabledStep = ctx.Enter("enabled");
        // The flag names no other object, so it can be read at once. An override without "enabled"
        // keeps the template's setting.
        Codec<bool>::Read(*enabled, components[index].isEnabled, ctx);
    }
    // The field values wait until all nodes are known. The JSON pointer is stored with the entry
    // so that later faults still name its place in the file.
    pending.push_back({node, index, &json, ctx.pointer()});
}

// {"step": [x, y], "origin": [x, y, z], "legend": {"c": "template"}, "rows": ["c c", ...]}: an
// instance of the legend's template for each character, ' ' and '.' leaving a cell empty. On an
// object of a shared tree the field adds to the shared one: the step and origin are inherited,
// legend characters added or replaced, and the rows are the scene's own. A template's field may
// leave its rows to the scenes built on it.
void TemplateCompiler::AddField(const Json& json, int node) {
    if (!json.is_object()) {
        ctx.Expected("a field {\"step\": ..., \"legend\": ..., \"rows\": ...}", json);
        return;
    }
    const size_t faultsBefore = ctx.errorCount();
    const std::shared_ptr<const FieldLayout>& shared = nodes[node].field;
    // Changes go to a copy that starts with the inherited step, origin and legend. The node's own
    // layout stays as it was if a fault turns up.
    FieldLayout layout = shared ? *shared : FieldLayout{};
    for (const auto& [key, value] : json.items()) {
        auto keyStep = ctx.Enter(key);
        if (key == "step") {
            Codec<Vec2>::Read(value, layout.step, ctx);
        } else if (key == "origin") {
            Codec<Vec3>::Read(value, layout.origin, ctx);
        } else if (key == "legend") {
            ReadLegend(value, layout);
        } else if (key == "rows") {
            // A shared field with rows has had its cells expanded already, and they came along
            // with the copied nodes.
            if (shared && shared->hasRows) {
                ctx.Fail("expected rows only where the shared field has none (" +
                         Quoted(nodes[node].name) + " has its own)");
            }
        } else {
            ctx.Fail("expected a field key (step, origin, legend, rows), no key " + Quoted(key));
        }
    }
    // A first field must bring its step and legend, while one on a shared field inherits them. A
    // scene must also give rows, so a scene filling in a shared field needs just {"rows": [...]}.
    std::vector<const char*> required;
    if (!shared) required = {"step", "legend"};
    if (tmpl.kind() == Template::Kind::Scene) required.push_back("rows");
    for (const char* key : required) {
        if (!json.contains(key)) ctx.Fail("expected a field with " + Quoted(key));
    }
    // Faulty fields are dropped as a whole, before the node is changed or a cell is built.
    if (ctx.errorCount() != faultsBefore) return;
    layout.hasRows = json.contains("rows");
    nodes[node].field = std::make_shared<const FieldLayout>(layout);
    if (!layout.hasRows) return;
    auto rowsStep = ctx.Enter("rows");
    // The layout lives behind a shared_ptr, so this reference stays good when adding cells moves
    // the node list.
    ExpandRows(json["rows"], node, *nodes[node].field);
}

void TemplateCompiler::ReadLegend(const Json& json, FieldLayout& layout) {
    if (!json.is_object()) {
        ctx.Expected("a legend {\"c\": \"template id\", ...}", json);
        return;
    }
    for (const auto& [key, value] : json.items()) {
        auto step = ctx.Enter(key);
        if (key.size() != 1 || key == " " || key == ".") {
            ctx.Fail("expected a legend key of one character other than ' ' and '.' (got " +
                     Quoted(key) + ")");
        } else if (!value.is_string()) {
            ctx.Expected("a template id", value);
        } else {
            // A template that could not be found is passed on as null, which lets ExpandRows skip
            // its cells without a fault for each one.
            layout.SetLegend(key[0], templates(value.get_ref<const std::string&>(), ctx));
        }
    }
}

void TemplateCompiler::ExpandRows(const Json& rows, int node, const FieldLayout& layout) {
    if (!rows.is_array()) {
        ctx.Expected("a list of rows", rows);
        return;
    }
    for (size_t r = 0; r < rows.size(); ++r) {
        auto rowStep = ctx.Enter(r);
        if (!rows[r].is_string()) {
            ctx.Expected("a row of legend characters", rows[r]);
            continue;
        }
        const std::string& row = rows[r].get_ref<const std::string&>();
        // Rows may differ in length. Skipped characters still take up a column, so in "a b" the b
        // stands at column 2.
        for (size_t c = 0; c < row.size(); ++c) {
            if (row[c] == ' ' || row[c] == '.') continue;
            const auto* entry = layout.Find(row[c]);
            if (!entry) {
                ctx.Fail("expected a legend character at column " + std::to_string(c) + " (got '" +
                         std::string(1, row[c]) + "')");
                // The rest of the row is still read, so each unknown character gets its own fault.
                continue;
            }
            const Template* source = entry->second;
            if (!source || source->nodes().empty()) continue;  // its fault is reported already
            // Gives up on all remaining rows, since every later request for room would be refused
            // too.
            if (!HasRoomFor(source->nodes().size(), " at column " + std::to_string(c))) return;
            const int cell = AddTemplateInstance(*source, node);
            // The row and column keep cells of the same template apart, so paths can name one: a
            // root called "Brick" at row 1, column 3 becomes "Brick_1_3".
            nodes[cell].name =
                source->root().name + "_" + std::to_string(r) + "_" + std::to_string(c);
            // Replaces the template root's own position. With origin (1, 2, 0) and step (2, -1),
            // the cell at row 1, column 3 lands at (7, 1, 0), relative to the object that owns the
            // field.
            nodes[cell].position =
                Vec3(layout.origin.x + static_cast<float>(c) * layout.step.x,
                     layout.origin.y + static_cast<float>(r) * layout.step.y, layout.origin.z);
        }
    }
}

// Fields are compiled once the whole tree is known, so a path may name any object of it.
void TemplateCompiler::CompileComponents() {
    // Parents -1, 0, 0, 1 give node 0 the children 1 and 2, and node 1 the child 3. FindChild
    // relies on these lists, so no node may be added or moved to another parent after this.
    children.assign(nodes.size(), {});
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].parent >= 0) children[nodes[i].parent].push_back(static_cast<int>(i));
    }
    // The pointer and scope belong to the caller's context. Both are changed for each entry or for
    // the loop, and put back at the end.
    const ReadContext::Pointer outside = ctx.pointer();
    ObjectScope* previousScope = ctx.objects;
    // From here on, codecs that read a reference can reach Link through the context.
    ctx.objects = this;
    for (const PendingComponent& entry : pending) {
        // The first walk has long left this entry, so its place is restored for the messages.
        ctx.SetPointer(entry.pointer);
        // Relative paths start at this node, and the offsets Link stores count from it.
        holder = entry.node;
        TemplateComponent& component = nodes[entry.node].components[entry.component];
        for (const auto& [key, value] : entry.json->items()) {
            // Both keys were dealt with in the first stage and are not fields of the component.
            if (key == "type" || key == "enabled") continue;
            auto step = ctx.Enter(key);
            const FieldInfo* field = component.type->FindField(key);
            if (!field) {
                ctx.Fail("expected a field of " + component.type->name + ", no field " +
                         Quoted(key));
                continue;
            }
            if (auto applier = field->access().Compile(value, ctx)) {
                // On an overridden component this goes behind the values copied from the template,
                // and so replaces them when applied. A value that gives no applier leaves the
                // earlier one in force.
                component.fields.push_back({field, std::move(applier)});
            }
        }
    }
    ctx.objects = previousScope;
    ctx.SetPointer(outside);
}

// Settles one reference for the component being compiled. A null query asks for the object alone;
// otherwise one component of the object must be chosen as well. Returns false after reporting a
// fault.
bool TemplateCompiler::Link(std::string_view path, const ComponentQuery* query, ObjectLink& link,
                            ReadContext& context) {
    const int target = FindNode(path, holder);
    if (target < 0) {
        // A template may name objects of the scene it will be placed in; those are looked up
        // when it is built.
        if (tmpl.kind() == Template::Kind::Template && !IsRelative(path)) {
            // Relative paths are not put off like this: they start inside the template, so one
            // that leads nowhere, or above its root, is a fault now.
            link = {};
            link.isSet = true;
            link.componentType = query ? query->exactType : nullptr;
            const std::string wanted = !query             ? ""
                                       : query->exactType ? query->exactType->name
                                                          : std::string(query->wantedName);
            // The location is stored as text because the read context is no longer at this place
            // when the template is built and a failed lookup is logged.
            link.deferred = std::make_shared<DeferredPath>(
                DeferredPath{std::string(path), context.Location(), wanted});
            return true;
        }
        return context.Fail("expected an object path, no object " + Quoted(path));
    }
    link = {};
    link.isSet = true;
    // Target 2 seen from holder 5 gives -3. Being relative, the offset survives when the whole
    // tree is copied into another template.
    link.nodeOffset = target - holder;
    if (!query) return true;

    const std::vector<TemplateComponent>& components = nodes[target].components;
    int found = -1;
    std::vector<std::string> kinds;
    for (size_t i = 0; i < components.size(); ++i) {
        const ComponentType* type = components[i].type;
        if (!query->Accepts(*type)) continue;
        // The first accepted component is the one linked, while the loop goes on to collect the
        // different type names for the check below.
        if (found < 0) found = static_cast<int>(i);
        if (std::find(kinds.begin(), kinds.end(), type->name) == kinds.end()) {
            kinds.push_back(type->name);
        }
    }
    const std::string wanted =
        query->exactType ? query->exactType->name : std::string(query->wantedName);
    if (found < 0) {
        return context.Fail("expected an object with a " + wanted + ", " + Quoted(path) +
                            " has none");
    }
    // Several components of one type are no conflict: for types A, A the link takes index 0. If A,
    // A, B are all accepted, the choice between A and B is left to the author and reported.
    if (kinds.size() > 1) {
        std::string list;
        for (const std::string& kind : kinds) list += (list.empty() ? "" : ", ") + kind;
        return context.Fail("expected {\"path\": ..., \"type\": ...} to choose the " + wanted +
                            " of " + Quoted(path) + " (got one of " + list + ")");
    }
    // The index stays right in copies of this template, because overriding changes components in
    // place and new ones are appended.
    link.componentIndex = found;
    link.componentType = components[found].type;
    return true;
}

// The node a path names from `from`: "./a/b", ".", "../a" relative to it, or "Root/a/b" from a
// root of the template; -1 when there is none.
int TemplateCompiler::FindNode(std::string_view path, int from) const {
    // Takes one name at a time off the front of the path. From node 4 with parent 1, "../a" goes
    // to node 1 and then to its child "a". Going above a root, or to a child that does not exist,
    // gives -1 and ends the walk.
    auto walk = [&](int current, std::string_view rest) {
        while (current >= 0 && !rest.empty()) {
            const size_t slash = rest.find('/');
            const std::string_view name = rest.substr(0, slash);
            rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
            // Empty names count like ".", so "a//b" and "a/b/" both lead to the same node as
            // "a/b".
            if (name.empty() || name == ".") continue;
            current = name == ".." ? nodes[current].parent : FindChild(current, name);
        }
        return current;
    };
    if (IsRelative(path)) return walk(from, path);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].parent >= 0 || nodes[i].name != rootName) continue;
        // Several roots may share a name, so one that lacks the rest of the path is passed over
        // and the next is tried.
        if (const int found = walk(static_cast<int>(i), rest); found >= 0) return found;
    }
    return -1;
}

int TemplateCompiler::FindChild(int node, std::string_view name) const {
    // Usable once CompileComponents has filled the child lists. They are in node order, so the
    // first of several children with the same name wins.
    for (int child : children[node]) {
        if (nodes[child].name == name) return child;
    }
    return -1;
}

}  // namespace engine
