// A field value naming a template of the content (an object tree to instantiate); empty when no
// template is set.
#pragma once

namespace engine {

class Prefab;

class TemplateRef {
  public:
    TemplateRef() = default;
    TemplateRef(const Prefab* prefab) : target(prefab) {}

    const Prefab* Get() const { return target; }
    bool IsValid() const { return target != nullptr; }
    explicit operator bool() const { return IsValid(); }
    const Prefab* operator->() const { return target; }
    const Prefab& operator*() const { return *target; }
    bool operator==(const TemplateRef&) const = default;

  private:
    const Prefab* target = nullptr;
};

}  // namespace engine
