// A component operation named in content, such as what a button press calls:
// {"path": "Canvas/WindowStart", "type": "UIWindowStart", "operation": "OnPlay"} ("type" may be
// left out when the object has one component). Checked when the content loads.
#pragma once

#include <string>

#include "engine/content/FieldCodecs.h"

namespace engine {

struct OperationInfo;

class OperationBinding {
  public:
    OperationBinding() = default;
    OperationBinding(Component* target, const OperationInfo* operation)
        : targetRef(target), boundOperation(operation) {}

    // Calls the operation; false when nothing is bound or the target was destroyed.
    bool Invoke() const;
    Component* target() const { return targetRef.Get(); }
    const OperationInfo* operation() const { return boundOperation; }
    bool IsValid() const { return boundOperation && targetRef.IsValid(); }

  private:
    Ref<Component> targetRef;
    const OperationInfo* boundOperation = nullptr;
};

template <>
struct Codec<OperationBinding> {
    struct Stored {
        ObjectLink link;
        std::string operation;
    };
    static constexpr bool isSceneReference = true;

    static bool Read(const codec::Json& json, Stored& out, ReadContext& ctx);
    static void Resolve(const Stored& stored, OperationBinding& out, ResolveContext& ctx);
    static codec::Json Write(const OperationBinding& binding, const WriteContext& ctx);
};

}  // namespace engine
