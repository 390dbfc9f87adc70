// How one field is read, compiled, applied and written. A field's codec is chosen by the member's
// C++ type (see FieldCodecs.h); MemberField binds it to a member pointer of the declaring type.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/content/FieldCodecs.h"

namespace engine {

// A compiled field value, applied to each new instance without decoding JSON.
class FieldApplier {
  public:
    virtual ~FieldApplier() = default;
    // Sets the field of `object` (an instance of the type that declares it).
    virtual void Apply(void* object, ResolveContext& ctx) const = 0;
};

class FieldAccess {
  public:
    virtual ~FieldAccess() = default;
    // The value compiled for later instances; null (with faults in ctx) when it is invalid.
    virtual std::shared_ptr<const FieldApplier> Compile(const nlohmann::ordered_json& value,
                                                        ReadContext& ctx) const = 0;
    // Reads the value into `object` at once; on a fault the field keeps its value.
    virtual bool Read(void* object, const nlohmann::ordered_json& value,
                      ReadContext& ctx) const = 0;
    virtual nlohmann::ordered_json Write(const void* object, const WriteContext& ctx) const = 0;
    // The compact text of Write's value, added to `out` with no document built.
    virtual void Append(const void* object, const WriteContext& ctx, JsonWriter& out) const = 0;
    // True for references to scene objects, which only templates can fill.
    virtual bool isSceneReference() const = 0;
};

template <class C, class V>
class MemberApplier final : public FieldApplier {
  public:
    using Stored = typename Codec<V>::Stored;
    MemberApplier(V C::*member, Stored value) : member(member), value(std::move(value)) {}

    void Apply(void* object, ResolveContext& ctx) const override {
        V& field = static_cast<C*>(object)->*member;
        if constexpr (Codec<V>::isSceneReference) {
            Codec<V>::Resolve(value, field, ctx);
        } else {
            (void)ctx;
            field = value;
        }
    }

  private:
    V C::*member;
    Stored value;
};

template <class C, class V>
class MemberField final : public FieldAccess {
  public:
    explicit MemberField(V C::*member) : member(member) {}

    std::shared_ptr<const FieldApplier> Compile(const nlohmann::ordered_json& json,
                                                ReadContext& ctx) const override {
        typename Codec<V>::Stored stored{};
        if (!Codec<V>::Read(json, stored, ctx)) return nullptr;
        return std::make_shared<MemberApplier<C, V>>(member, std::move(stored));
    }

    bool Read(void* object, const nlohmann::ordered_json& json, ReadContext& ctx) const override {
        if constexpr (Codec<V>::isSceneReference) {
            (void)object;
            (void)json;
            return ctx.Fail("expected no scene object reference outside a scene or template");
        } else {
            V value{};
            if (!Codec<V>::Read(json, value, ctx)) return false;
            static_cast<C*>(object)->*member = std::move(value);
            return true;
        }
    }

    nlohmann::ordered_json Write(const void* object, const WriteContext& ctx) const override {
        return Codec<V>::Write(static_cast<const C*>(object)->*member, ctx);
    }

    void Append(const void* object, const WriteContext& ctx, JsonWriter& out) const override {
        codec::AppendValue<V>(static_cast<const C*>(object)->*member, ctx, out);
    }

    bool isSceneReference() const override { return Codec<V>::isSceneReference; }

  private:
    V C::*member;
};

}  // namespace engine
