// The registration of one type's fields and operations, passed to the callback given to
// TypeRegistry::RegisterComponent / RegisterRecord:
//   t.Inherit<BaseGameEntity>().Field("grid", &T::grid).Operation("OnPlay", &T::OnPlay);
// A registration fault (a name taken twice, a base or enum not registered yet) is kept by the
// registry, which then refuses to load content, so every build stops on it at start-up.
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/content/ComponentType.h"
#include "engine/content/FieldAccess.h"
#include "engine/content/FieldInfo.h"
#include "engine/content/TypeInfo.h"

namespace engine {

class TypeRegistry;

namespace detail {
template <class From, class To>
void* Upcast(void* object) {
    return static_cast<To*>(static_cast<From*>(object));
}

template <class V>
struct IsVector : std::false_type {};
template <class X>
struct IsVector<std::vector<X>> : std::true_type {};

bool HasEnum(const TypeRegistry& registry, std::type_index type);
const TypeInfo* FindTypeInfo(const TypeRegistry& registry, std::type_index type);
void ReportFault(TypeRegistry& registry, std::string fault);

// True when the enums a field's type uses are registered (their names are needed to read it).
template <class V>
bool HasEnums(const TypeRegistry& registry) {
    if constexpr (std::is_enum_v<V>) {
        return HasEnum(registry, typeid(V));
    } else if constexpr (IsVector<V>::value) {
        return HasEnums<typename V::value_type>(registry);
    } else {
        (void)registry;
        return true;
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
  public:
    // `component` is the type being built when it is a component type, else null.
    TypeBuilder(TypeRegistry& registry, TypeInfo& type, ComponentType* component)
        : registry(registry), type(type), component(component) {}

    // A field named as in the files; the member may belong to T or to a base of T.
    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base");
        static_assert(!std::is_function_v<V>, "register member functions with Operation");
        if (!detail::HasEnums<V>(registry)) {
            return Fault("field \"" + name + "\" uses an enum not registered yet");
        }
        V T::*own = member;
        Add(FieldInfo(std::move(name), std::make_shared<MemberField<T, V>>(own)));
        return *this;
    }

    // The fields (and operations) of a registered base type, in its order, at this point.
    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
        const TypeInfo* base = detail::FindTypeInfo(registry, typeid(Base));
        if (!base) return Fault("inherits the fields of a type not registered yet");
        for (const FieldInfo& field : base->fields) Add(field.Rebased(&detail::Upcast<T, Base>));
        if (component) {
            if (const auto* baseComponent = dynamic_cast<const ComponentType*>(base)) {
                for (const OperationInfo& operation : baseComponent->operations) {
                    AddOperation(operation);
                }
            }
        }
        return *this;
    }

    // An operation that interface buttons may call by name; its result, if any, is dropped.
    template <class C, class R>
    TypeBuilder& Operation(std::string name, R (C::*function)()) {
        static_assert(std::is_base_of_v<Component, T>, "only components have operations");
        static_assert(std::is_base_of_v<C, T>, "the function must belong to the type or a base");
        AddOperation({std::move(name),
                      [function](Component& target) { (static_cast<C&>(target).*function)(); }});
        return *this;
    }

  private:
    TypeBuilder& Fault(const std::string& what) {
        detail::ReportFault(registry, type.name + ": " + what);
        return *this;
    }
    // The reason a field of this name cannot be added; empty when it can.
    std::string FieldFault(const FieldInfo& field) const {
        const std::string quoted = "field \"" + field.name() + "\"";
        if (type.FindField(field.name())) return quoted + " registered twice";
        if (field.name() == "type") return quoted + ": \"type\" names the type in the files";
        if (!component && field.access().isSceneReference()) {
            return quoted + ": records cannot hold scene object references";
        }
        if (!component && field.name() == "id") return quoted + ": \"id\" names the record";
        if (component && field.name() == "enabled") {
            return quoted + ": \"enabled\" is the component flag";
        }
        return "";
    }
    void Add(FieldInfo field) {
        if (const std::string fault = FieldFault(field); !fault.empty()) {
            Fault(fault);
            return;
        }
        type.fields.push_back(std::move(field));
    }
    void AddOperation(OperationInfo operation) {
        if (!component || component->FindOperation(operation.name)) {
            Fault("operation \"" + operation.name + "\" registered twice");
            return;
        }
        component->operations.push_back(std::move(operation));
    }

    TypeRegistry& registry;
    TypeInfo& type;
    ComponentType* component;
};

}  // namespace engine
