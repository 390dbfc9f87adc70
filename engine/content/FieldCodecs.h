// The codec of each supported field type: how a JSON value is read (into the form kept in compiled
// content), resolved into the field when an instance is built (scene references only), and written
// back. A member of an unsupported type fails to compile where it is registered.
//
// A codec has: `Stored` (what compiled content keeps), `isSceneReference`, `Read(json, stored,
// ctx)`, `Write(value, wctx)`, and for scene references `Resolve(stored, value, rctx)`. It may also
// have `Append(value, wctx, writer)`, the compact text of what Write gives, written with no
// document built (the save files use it); a codec without one is written as the dump of Write.
#pragma once

#include <cassert>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/content/EnumType.h"
#include "engine/content/ObjectLink.h"
#include "engine/content/ReadContext.h"
#include "engine/content/ResolveContext.h"
#include "engine/content/SpriteRef.h"
#include "engine/content/TemplateRef.h"
#include "engine/content/WriteContext.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/storage/JsonWriter.h"

namespace engine {

// The non-template parts of the codecs.
namespace codec {
using Json = nlohmann::ordered_json;

// An integral JSON number within [min, max]; a float with a fraction is not one.
bool ReadInteger(const Json& json, int64_t min, int64_t max, int64_t& out);
bool ReadDouble(const Json& json, double& out);
// A number that rounds to a finite float, as every float the game writes does.
bool ReadFloat(const Json& json, float& out);
// An array of exactly `count` numbers.
bool ReadFloats(const Json& json, float* out, size_t count);
// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa".
bool ReadColor(const Json& json, Color& out);
// The float as its shortest text (20000, 0.1).
Json WriteFloat(float value);
Json WriteFloats(const float* values, size_t count);
// The double as its shortest text, whole numbers without a point like floats.
Json WriteDouble(double value);

// An object path ("Level/Grid", "./a", ".") or {"path": ..., "type": ...} for components.
bool ReadObjectLink(const Json& json, const ComponentQuery* query, ObjectLink& out,
                    ReadContext& ctx);
// The path of a live object from its root, or null.
Json WriteObjectPath(const GameObject* object);
// The path, with the component's type when it is registered and its object has several.
Json WriteComponentRef(const Component* component);

bool ReadTemplate(const Json& json, const Template*& out, ReadContext& ctx);
Json WriteTemplate(const Template* tmpl);
bool ReadSprite(const Json& json, const Sprite*& out, ReadContext& ctx);
bool ReadRecordId(const Json& json, std::type_index type, const void*& out, ReadContext& ctx);

// The text forms of the writers above, added to `out` with no document built.
void AppendFloats(const float* values, size_t count, JsonWriter& out);
void AppendDouble(double value, JsonWriter& out);
void AppendTemplate(const Template* tmpl, JsonWriter& out);
// The name as a JSON string, or null when there is none.
void AppendNameOrNull(const std::string* name, JsonWriter& out);
}  // namespace codec

template <class V>
struct Codec;  // no codec: the member's type is not a supported field type

namespace codec {
// The value's compact text: its codec's own Append where it has one, else the dump of its Write.
template <class V>
void AppendValue(const V& value, const WriteContext& ctx, JsonWriter& out) {
    if constexpr (requires { Codec<V>::Append(value, ctx, out); }) {
        Codec<V>::Append(value, ctx, out);
    } else {
        out.Value(Codec<V>::Write(value, ctx));
    }
}
}  // namespace codec

template <class V>
struct ValueCodec {
    using Stored = V;
    static constexpr bool isSceneReference = false;
};

template <>
struct Codec<bool> : ValueCodec<bool> {
    static bool Read(const codec::Json& json, bool& out, ReadContext& ctx) {
        if (!json.is_boolean()) return ctx.Expected("a bool", json);
        out = json.get<bool>();
        return true;
    }
    static codec::Json Write(bool value, const WriteContext&) { return value; }
    static void Append(bool value, const WriteContext&, JsonWriter& out) { out.Bool(value); }
};

template <class I>
requires std::is_same_v<I, int32_t> || std::is_same_v<I, int64_t>
struct Codec<I> : ValueCodec<I> {
    static bool Read(const codec::Json& json, I& out, ReadContext& ctx) {
        int64_t value = 0;
        if (!codec::ReadInteger(json, std::numeric_limits<I>::min(), std::numeric_limits<I>::max(),
                                value)) {
            return ctx.Expected(sizeof(I) == 4 ? "an int" : "a 64-bit int", json);
        }
        out = static_cast<I>(value);
        return true;
    }
    static codec::Json Write(I value, const WriteContext&) { return value; }
    static void Append(I value, const WriteContext&, JsonWriter& out) { out.Int(value); }
};

template <>
struct Codec<float> : ValueCodec<float> {
    static bool Read(const codec::Json& json, float& out, ReadContext& ctx) {
        return codec::ReadFloat(json, out) || ctx.Expected("a float", json);
    }
    static codec::Json Write(float value, const WriteContext&) { return codec::WriteFloat(value); }
    static void Append(float value, const WriteContext&, JsonWriter& out) { out.Float(value); }
};

template <>
struct Codec<double> : ValueCodec<double> {
    static bool Read(const codec::Json& json, double& out, ReadContext& ctx) {
        return codec::ReadDouble(json, out) || ctx.Expected("a number", json);
    }
    static codec::Json Write(double value, const WriteContext&) {
        return codec::WriteDouble(value);
    }
    static void Append(double value, const WriteContext&, JsonWriter& out) {
        codec::AppendDouble(value, out);
    }
};

template <>
struct Codec<std::string> : ValueCodec<std::string> {
    static bool Read(const codec::Json& json, std::string& out, ReadContext& ctx) {
        if (!json.is_string()) return ctx.Expected("a text", json);
        out = json.get<std::string>();
        return true;
    }
    static codec::Json Write(const std::string& value, const WriteContext&) { return value; }
    static void Append(const std::string& value, const WriteContext&, JsonWriter& out) {
        out.String(value);
    }
};

template <>
struct Codec<Vec2> : ValueCodec<Vec2> {
    static bool Read(const codec::Json& json, Vec2& out, ReadContext& ctx) {
        float v[2];
        if (!codec::ReadFloats(json, v, 2)) return ctx.Expected("[x, y]", json);
        out = Vec2(v[0], v[1]);
        return true;
    }
    static codec::Json Write(const Vec2& value, const WriteContext&) {
        const float v[2] = {value.x, value.y};
        return codec::WriteFloats(v, 2);
    }
    static void Append(const Vec2& value, const WriteContext&, JsonWriter& out) {
        const float v[2] = {value.x, value.y};
        codec::AppendFloats(v, 2, out);
    }
};

template <>
struct Codec<Vec3> : ValueCodec<Vec3> {
    static bool Read(const codec::Json& json, Vec3& out, ReadContext& ctx) {
        float v[3];
        if (!codec::ReadFloats(json, v, 3)) return ctx.Expected("[x, y, z]", json);
        out = Vec3(v[0], v[1], v[2]);
        return true;
    }
    static codec::Json Write(const Vec3& value, const WriteContext&) {
        const float v[3] = {value.x, value.y, value.z};
        return codec::WriteFloats(v, 3);
    }
    static void Append(const Vec3& value, const WriteContext&, JsonWriter& out) {
        const float v[3] = {value.x, value.y, value.z};
        codec::AppendFloats(v, 3, out);
    }
};

// Rotations are written as Euler angles in degrees.
template <>
struct Codec<Quat> : ValueCodec<Quat> {
    static bool Read(const codec::Json& json, Quat& out, ReadContext& ctx) {
        float v[3];
        if (!codec::ReadFloats(json, v, 3)) return ctx.Expected("Euler angles [x, y, z]", json);
        out = QuatFromEuler(Vec3(v[0], v[1], v[2]));
        return true;
    }
    static codec::Json Write(const Quat& value, const WriteContext&) {
        const Vec3 euler = EulerFromQuat(value);
        const float v[3] = {euler.x, euler.y, euler.z};
        return codec::WriteFloats(v, 3);
    }
    static void Append(const Quat& value, const WriteContext&, JsonWriter& out) {
        const Vec3 euler = EulerFromQuat(value);
        const float v[3] = {euler.x, euler.y, euler.z};
        codec::AppendFloats(v, 3, out);
    }
};

template <>
struct Codec<Color> : ValueCodec<Color> {
    static bool Read(const codec::Json& json, Color& out, ReadContext& ctx) {
        return codec::ReadColor(json, out) ||
               ctx.Expected("a colour [r, g, b] or [r, g, b, a] in 0..1, or \"#rrggbb(aa)\"", json);
    }
    static codec::Json Write(const Color& value, const WriteContext&) {
        const float v[4] = {value.r, value.g, value.b, value.a};
        return codec::WriteFloats(v, 4);
    }
    static void Append(const Color& value, const WriteContext&, JsonWriter& out) {
        const float v[4] = {value.r, value.g, value.b, value.a};
        codec::AppendFloats(v, 4, out);
    }
};

// Enums are written by the names they were registered with.
template <class E>
requires std::is_enum_v<E>
struct Codec<E> : ValueCodec<E> {
    static bool Read(const codec::Json& json, E& out, ReadContext& ctx) {
        const EnumType* type = ctx.FindEnum(typeid(E));
        assert(type && "enum used by a field but not registered");
        int64_t value = 0;
        if (!type) return ctx.Expected("a registered enum", json);
        if (!json.is_string() || !type->ValueOf(json.get_ref<const std::string&>(), value)) {
            return ctx.Expected(type->Describe(), json);
        }
        out = static_cast<E>(value);
        return true;
    }
    static codec::Json Write(E value, const WriteContext& ctx) {
        return ctx.EnumName(typeid(E), static_cast<int64_t>(value));
    }
    static void Append(E value, const WriteContext& ctx, JsonWriter& out) {
        const int64_t number = static_cast<int64_t>(value);
        if (const std::string* name = ctx.FindEnumName(typeid(E), number)) {
            out.String(*name);
        } else {
            out.Int(number);
        }
    }
};

template <class X>
struct Codec<std::vector<X>> {
    using Item = Codec<X>;
    using Stored = std::vector<typename Item::Stored>;
    static constexpr bool isSceneReference = Item::isSceneReference;

    // All items or none: on a fault in any item the field keeps its value.
    static bool Read(const codec::Json& json, Stored& out, ReadContext& ctx) {
        if (!json.is_array()) return ctx.Expected("a list", json);
        Stored items;
        items.reserve(json.size());
        bool isValid = true;
        for (size_t i = 0; i < json.size(); ++i) {
            auto step = ctx.Enter(i);
            typename Item::Stored item{};
            if (Item::Read(json[i], item, ctx)) {
                items.push_back(std::move(item));
            } else {
                isValid = false;
            }
        }
        if (isValid) out = std::move(items);
        return isValid;
    }
    static void Resolve(const Stored& stored, std::vector<X>& out, ResolveContext& ctx) {
        out.clear();
        out.resize(stored.size());
        for (size_t i = 0; i < stored.size(); ++i) Item::Resolve(stored[i], out[i], ctx);
    }
    static codec::Json Write(const std::vector<X>& values, const WriteContext& ctx) {
        codec::Json array = codec::Json::array();
        for (const auto& value : values) array.push_back(Item::Write(value, ctx));
        return array;
    }
    static void Append(const std::vector<X>& values, const WriteContext& ctx, JsonWriter& out) {
        out.BeginArray();
        for (const auto& value : values) codec::AppendValue<X>(value, ctx, out);
        out.EndArray();
    }
};

// References to scene objects: an object, its transform, or one of its components.
template <class T>
requires std::is_same_v<T, GameObject> || std::is_same_v<T, Transform> ||
    std::is_base_of_v<Component, T>
struct Codec<Ref<T>> {
    using Stored = ObjectLink;
    static constexpr bool isComponent = std::is_base_of_v<Component, T>;
    static constexpr bool isSceneReference = true;

    // The test of a component's kind; none when any component will do.
    static ComponentTest KindTest() {
        if constexpr (std::is_same_v<T, Component>) {
            return nullptr;
        } else {
            return &IsComponentOf<T>;
        }
    }

    static bool Read(const codec::Json& json, ObjectLink& out, ReadContext& ctx) {
        if constexpr (isComponent) {
            const std::string wanted = ctx.ComponentTypeName(typeid(T));
            const ComponentQuery query{KindTest(), nullptr, wanted, &typeid(T)};
            return codec::ReadObjectLink(json, &query, out, ctx);
        } else {
            return codec::ReadObjectLink(json, nullptr, out, ctx);
        }
    }
    static void Resolve(const ObjectLink& link, Ref<T>& out, ResolveContext& ctx) {
        if constexpr (isComponent) {
            const ComponentQuery query{KindTest(), link.componentType, {}};
            out = dynamic_cast<T*>(ctx.ComponentOf(link, query));
        } else if constexpr (std::is_same_v<T, Transform>) {
            GameObject* object = ctx.Object(link);
            out = object ? &object->transform() : nullptr;
        } else {
            out = ctx.Object(link);
        }
    }
    static codec::Json Write(const Ref<T>& ref, const WriteContext&) {
        if constexpr (isComponent) {
            return codec::WriteComponentRef(ref.Get());
        } else if constexpr (std::is_same_v<T, Transform>) {
            return codec::WriteObjectPath(ref ? &ref->gameObject() : nullptr);
        } else {
            return codec::WriteObjectPath(ref.Get());
        }
    }
};

// A reference to a record of the content, written as its id.
template <class R>
concept RecordPointee = std::is_class_v<R> && !std::is_base_of_v<Component, R> &&
                        !std::is_same_v<R, GameObject> && !std::is_same_v<R, Transform>;

template <class R>
requires RecordPointee<R>
struct Codec<const R*> : ValueCodec<const R*> {
    static bool Read(const codec::Json& json, const R*& out, ReadContext& ctx) {
        const void* record = nullptr;
        if (!codec::ReadRecordId(json, typeid(R), record, ctx)) return false;
        out = static_cast<const R*>(record);
        return true;
    }
    static codec::Json Write(const R* record, const WriteContext& ctx) {
        return ctx.RecordId(record);
    }
    static void Append(const R* record, const WriteContext& ctx, JsonWriter& out) {
        codec::AppendNameOrNull(ctx.FindRecordId(record), out);
    }
};

// A record the holder may change in memory (records are never written back to the content).
template <class R>
requires RecordPointee<R> &&(!std::is_const_v<R>)struct Codec<R*> : ValueCodec<R*> {
    static bool Read(const codec::Json& json, R*& out, ReadContext& ctx) {
        const R* record = nullptr;
        if (!Codec<const R*>::Read(json, record, ctx)) return false;
        out = const_cast<R*>(record);
        return true;
    }
    static codec::Json Write(const R* record, const WriteContext& ctx) {
        return ctx.RecordId(record);
    }
    static void Append(const R* record, const WriteContext& ctx, JsonWriter& out) {
        codec::AppendNameOrNull(ctx.FindRecordId(record), out);
    }
};

template <>
struct Codec<TemplateRef> : ValueCodec<TemplateRef> {
    static bool Read(const codec::Json& json, TemplateRef& out, ReadContext& ctx) {
        const Template* tmpl = nullptr;
        if (!codec::ReadTemplate(json, tmpl, ctx)) return false;
        out = tmpl;
        return true;
    }
    static codec::Json Write(const TemplateRef& ref, const WriteContext&) {
        return codec::WriteTemplate(ref.Get());
    }
    static void Append(const TemplateRef& ref, const WriteContext&, JsonWriter& out) {
        codec::AppendTemplate(ref.Get(), out);
    }
};

template <>
struct Codec<SpriteRef> : ValueCodec<SpriteRef> {
    static bool Read(const codec::Json& json, SpriteRef& out, ReadContext& ctx) {
        const Sprite* sprite = nullptr;
        if (!codec::ReadSprite(json, sprite, ctx)) return false;
        out = sprite;
        return true;
    }
    static codec::Json Write(const SpriteRef& ref, const WriteContext&) {
        return ref ? codec::Json(ref->name) : codec::Json(nullptr);
    }
    static void Append(const SpriteRef& ref, const WriteContext&, JsonWriter& out) {
        codec::AppendNameOrNull(ref ? &ref->name : nullptr, out);
    }
};

}  // namespace engine
