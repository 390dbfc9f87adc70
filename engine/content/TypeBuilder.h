// The registration of one type's fields and operations, passed to the callback given to
// TypeRegistry::RegisterComponent / RegisterRecord:
//   t.Inherit<BaseGameEntity>().Field("grid", &T::grid).Operation("OnPlay", &T::OnPlay);
#pragma once

#include <cassert>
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

// Asserts that the enums a field's type uses are registered (their names are needed to read it).
bool HasEnum(const TypeRegistry& registry, std::type_index type);
const TypeInfo* FindTypeInfo(const TypeRegistry& registry, std::type_index type);

template <class V>
void RequireEnums(const TypeRegistry& registry) {
    if constexpr (std::is_enum_v<V>) {
        assert(HasEnum(registry, typeid(V)) && "register an enum before the fields that use it");
        (void)registry;
    } else if constexpr (IsVector<V>::value) {
        RequireEnums<typename V::value_type>(registry);
    } else {
        (void)registry;
    }
}
}  // namespace detail

template <class T>
class TypeBuilder {
  public:
    // `component` is the type being built when it is a component type, else null.
    TypeBuilder(const TypeRegistry& registry, TypeInfo& type, ComponentType* component)
        : registry(registry), type(type), component(component) {}

    // A field named as in the files; the member may belong to T or to a base of T.
    template <class V, class C>
    TypeBuilder& Field(std::string name, V C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the member must belong to the type or a base");
        static_assert(!std::is_function_v<V>, "register member functions with Operation");
        detail::RequireEnums<V>(registry);
        V T::*own = member;
        Add(FieldInfo(std::move(name), std::make_shared<MemberField<T, V>>(own)));
        return *this;
    }

    // The fields (and operations) of a registered base type, in its order, at this point.
    template <class Base>
    TypeBuilder& Inherit() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
        const TypeInfo* base = detail::FindTypeInfo(registry, typeid(Base));
        assert(base && "register a base type before the types that inherit its fields");
        if (!base) return *this;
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
    void Add(FieldInfo field) {
        assert(!type.FindField(field.name()) && "field registered twice");
        assert(field.name() != "type" && "\"type\" names the type in the files");
        assert((component || !field.access().isSceneReference()) &&
               "records cannot hold scene object references");
        assert((component || field.name() != "id") && "\"id\" names the record in the files");
        assert((!component || field.name() != "enabled") && "\"enabled\" is the component flag");
        type.fields.push_back(std::move(field));
    }
    void AddOperation(OperationInfo operation) {
        assert(component && !component->FindOperation(operation.name) &&
               "operation registered twice");
        component->operations.push_back(std::move(operation));
    }

    const TypeRegistry& registry;
    TypeInfo& type;
    ComponentType* component;
};

}  // namespace engine
