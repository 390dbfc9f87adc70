// A field value naming a template of the content (an object tree to instantiate); empty when no
// template is set.
#pragma once

namespace engine {

class Template;

class TemplateRef {
  public:
    TemplateRef() = default;
    TemplateRef(const Template* tmpl) : target(tmpl) {}

    const Template* Get() const { return target; }
    bool IsValid() const { return target != nullptr; }
    explicit operator bool() const { return IsValid(); }
    const Template* operator->() const { return target; }
    const Template& operator*() const { return *target; }
    bool operator==(const TemplateRef&) const = default;

  private:
    const Template* target = nullptr;
};

}  // namespace engine
