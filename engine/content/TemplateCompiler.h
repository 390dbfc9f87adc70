// Compiles a template file (one object tree, or several: {"objects": [...]}) or a scene file
// ({"objects": [...]}, optionally built on a shared tree: {"template": "id", "objects": [...]},
// whose entries override the shared objects of their name) into a Template: objects, nested
// template instances and field-helper grids become nodes; component fields are decoded once,
// and object paths inside the template become node links.
#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string_view>
#include <vector>

#include "engine/content/ObjectLink.h"
#include "engine/content/ReadContext.h"
#include "engine/content/Template.h"

namespace engine {

class TypeRegistry;
class ProjectSettings;

class TemplateCompiler : public ObjectScope {
  public:
    // Gives the compiled template of an id, compiling it first if needed; null (with a fault in
    // ctx) for an unknown id or a template that would contain itself.
    using TemplateSource = std::function<const Template*(std::string_view id, ReadContext& ctx)>;

    TemplateCompiler(Template& tmpl, ReadContext& ctx, const TypeRegistry& types,
                     const ProjectSettings& project, TemplateSource templates);

    // Fills the template from its file's document; faults go to the context.
    void Compile(const nlohmann::ordered_json& document);

    bool Link(std::string_view path, const ComponentQuery* query, ObjectLink& link,
              ReadContext& ctx) override;

  private:
    struct PendingComponent {
        int node;
        int component;
        const nlohmann::ordered_json* json;
        ReadContext::Pointer pointer;
    };

    void CompileTree(const nlohmann::ordered_json& document);
    int AddSharedTree(const nlohmann::ordered_json& document);
    int FindOwnChild(int parent, const nlohmann::ordered_json& entry, int limit) const;
    void OverrideObject(const nlohmann::ordered_json& json, int node);
    int AddObject(const nlohmann::ordered_json& json, int parent);
    // Whether `count` more objects keep the template within the object bound; past it, reports the
    // fault once (`where` adds to the message) and refuses every later object.
    bool HasRoomFor(size_t count, const std::string& where = {});
    int AddNode(int parent);
    int AddTemplateInstance(const Template& source, int parent);
    bool ReadObjectKey(const std::string& key, const nlohmann::ordered_json& value, int node);
    const ComponentType* ReadComponentType(const nlohmann::ordered_json& component);
    void AddComponents(const nlohmann::ordered_json& list, int node, size_t overridable);
    void AddComponent(const nlohmann::ordered_json& json, int node, size_t overridable);
    void ReadLegend(const nlohmann::ordered_json& json, FieldLayout& layout);
    void AddField(const nlohmann::ordered_json& json, int node);
    void ExpandRows(const nlohmann::ordered_json& rows, int node, const FieldLayout& layout);
    void CompileComponents();
    int FindNode(std::string_view path, int from) const;
    int FindChild(int node, std::string_view name) const;

    Template& tmpl;
    std::vector<TemplateNode>& nodes;
    ReadContext& ctx;
    const TypeRegistry& types;
    const ProjectSettings& project;
    TemplateSource templates;
    std::vector<PendingComponent> pending;
    std::vector<std::vector<int>> children;
    int holder = 0;
    bool isOverBound = false;
};

}  // namespace engine
