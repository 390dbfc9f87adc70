/*
 * Turns JSON values into field values and back for the codec templates, which call these functions
 * so that the work not depending on a member's type is compiled once. The number and colour
 * readers only return false, leaving the message to the codec, while the link, template, sprite
 * and record readers report their own faults through the ReadContext. Json results build a
 * document; the Append functions send the same value straight to a JsonWriter. Null stands for an
 * empty reference in both directions.
 */
#include "engine/content/FieldCodecs.h"

#include <cmath>

#include "engine/content/ComponentType.h"
#include "engine/content/Template.h"
#include "engine/storage/JsonText.h"

namespace engine::codec {

// Tries the unsigned form first because nlohmann's is_number_integer is also true for unsigned
// numbers, and a value above the int64 range would wrap to a negative one in the second branch.
// `out` is set only on success.
bool ReadInteger(const Json& json, int64_t min, int64_t max, int64_t& out) {
    if (json.is_number_unsigned()) {
        const uint64_t value = json.get<uint64_t>();
        // The cast needs a max that is not negative, and min is not tested here, so a range must
        // include 0, as the full int32 and int64 ranges of the codecs do.
        if (value > static_cast<uint64_t>(max)) return false;
        out = static_cast<int64_t>(value);
        return true;
    }
    if (json.is_number_integer()) {
        const int64_t value = json.get<int64_t>();
        if (value < min || value > max) return false;
        out = value;
        return true;
    }
    if (json.is_number_float()) {
        // A whole number written with a point (3.0) is still that number; 1.9 is not an int.
        const double value = json.get<double>();
        if (!std::isfinite(value) || std::trunc(value) != value) return false;
        if (value < static_cast<double>(min) || value > static_cast<double>(max)) return false;
        // The largest int64 has no exact double: as a double, max becomes 2^63, so the test above
        // lets 2^63 itself through. Casting that to int64_t would be undefined.
        if (value >= 9223372036854775807.0) return false;  // rounds past the int64 range
        out = static_cast<int64_t>(value);
        return true;
    }
    return false;
}

// `out` is assigned before the finite test, so it may hold an infinity when this returns false;
// callers must drop it then.
bool ReadDouble(const Json& json, double& out) {
    if (!json.is_number()) return false;
    out = json.get<double>();
    return std::isfinite(out);
}

bool ReadFloat(const Json& json, float& out) {
    const std::optional<float> value = JsonToFloat(json);
    if (value) out = *value;
    return value.has_value();
}

bool ReadFloats(const Json& json, float* out, size_t count) {
    float values[4];
    // The limit of 4 is the size of the local buffer and has to be tested before the loop fills
    // it.
    if (!json.is_array() || json.size() != count || count > 4) return false;
    for (size_t i = 0; i < count; ++i) {
        if (!ReadFloat(json[i], values[i])) return false;
    }
    // Copied only once every item has been read, so a bad third number does not leave the first
    // two in `out`.
    std::copy(values, values + count, out);
    return true;
}

namespace {
bool ReadHexColor(std::string_view text, Color& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    float channels[4] = {1, 1, 1, 1};
    // i steps over pairs of digits after the '#', c over channels. In "#ff8000" the pair at i = 3
    // is "80": 8 * 16 + 0 = 128, and 128 / 255 gives about 0.502 for green. With seven characters
    // the fourth channel is never reached and alpha stays 1.
    for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        int value = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char ch = text[k];
            int digit = ch >= '0' && ch <= '9'   ? ch - '0'
                        : ch >= 'a' && ch <= 'f' ? ch - 'a' + 10
                        : ch >= 'A' && ch <= 'F' ? ch - 'A' + 10
                                                 : -1;
            if (digit < 0) return false;
            value = value * 16 + digit;
        }
        channels[c] = static_cast<float>(value) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}
}  // namespace

bool ReadColor(const Json& json, Color& out) {
    if (json.is_string()) return ReadHexColor(json.get_ref<const std::string&>(), out);
    if (!json.is_array() || (json.size() != 3 && json.size() != 4)) return false;
    float channels[4] = {1, 1, 1, 1};
    if (!ReadFloats(json, channels, json.size())) return false;
    // With three numbers the fourth channel is still the preset 1, which passes this test and
    // makes the colour opaque.
    for (float channel : channels) {
        if (channel < 0 || channel > 1) return false;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

Json WriteFloat(float value) {
    return FloatToJson(value);
}

Json WriteDouble(double value) {
    constexpr double Exact = 9007199254740992.0;  // 2^53: every whole number below is exact
    // The whole-number cast comes after the finite and range tests, which keep it inside int64_t.
    // So 3.0 is written as 3, and 0.5 stays a double.
    if (std::isfinite(value) && std::trunc(value) == value && std::abs(value) <= Exact) {
        return static_cast<int64_t>(value);
    }
    return std::isfinite(value) ? Json(value) : Json(nullptr);
}

void AppendDouble(double value, JsonWriter& out) {
    // Written as WriteDouble writes it: whole numbers within 2^53 as integers, the rest as the
    // dump's shortest text, what is not finite as null.
    constexpr double Exact = 9007199254740992.0;
    // Keep this condition the same as in WriteDouble, or a value's text would depend on which of
    // the two paths wrote it.
    if (std::isfinite(value) && std::trunc(value) == value && std::abs(value) <= Exact) {
        out.Int(static_cast<int64_t>(value));
    } else {
        out.Double(value);
    }
}

void AppendFloats(const float* values, size_t count, JsonWriter& out) {
    out.BeginArray();
    for (size_t i = 0; i < count; ++i) out.Float(values[i]);
    out.EndArray();
}

void AppendNameOrNull(const std::string* name, JsonWriter& out) {
    if (name) {
        out.String(*name);
    } else {
        out.Null();
    }
}

Json WriteFloats(const float* values, size_t count) {
    Json array = Json::array();
    for (size_t i = 0; i < count; ++i) array.push_back(WriteFloat(values[i]));
    return array;
}

bool ReadObjectLink(const Json& json, const ComponentQuery* query, ObjectLink& out,
                    ReadContext& ctx) {
    if (json.is_null()) {
        out = {};
        return true;
    }
    const char* expected =
        query ? "an object path or {\"path\": ..., \"type\": ...}" : "an object path";
    const Json* path = &json;
    // A copy, so that a "type" key can narrow the search for this one link without changing the
    // caller's query.
    ComponentQuery typed = query ? *query : ComponentQuery{};
    if (json.is_object() && query) {
        // A fault does not end the loop, so one pass reports the problems of several keys; nothing
        // sets the flag back to true.
        bool isValid = true;
        path = nullptr;
        for (const auto& [key, value] : json.items()) {
            auto step = ctx.Enter(key);
            if (key == "path") {
                path = &value;
            } else if (key == "type") {
                typed.exactType =
                    value.is_string() ? ctx.FindComponentType(value.get<std::string>()) : nullptr;
                if (!typed.exactType) {
                    isValid = ctx.Expected("a component type", value);
                } else if (!query->Accepts(*typed.exactType)) {
                    isValid =
                        ctx.Fail("expected a type that is a " + std::string(query->wantedName) +
                                 " (got " + ReadContext::Describe(value) + ")");
                }
            } else {
                isValid = ctx.Fail("expected \"path\" or \"type\" (got \"" + key + "\")");
            }
        }
        if (!path) return ctx.Expected(expected, json);
        if (!isValid) return false;
        // A bare null is an empty link, but a null inside the object form is refused.
        if (path->is_null()) return ctx.Expected(expected, json);
    }
    if (!path->is_string() || path->get_ref<const std::string&>().empty()) {
        return ctx.Expected(expected, json);
    }
    // Checked after the form of the value, so a malformed reference gets the message about its
    // form even where no scene objects exist.
    if (!ctx.objects) {
        return ctx.Fail("expected no scene object reference outside a scene or template (got " +
                        ReadContext::Describe(*path) + ")");
    }
    return ctx.objects->Link(path->get_ref<const std::string&>(), query ? &typed : nullptr, out,
                             ctx);
}

Json WriteObjectPath(const GameObject* object) {
    if (!object) return nullptr;
    std::string path = object->name();
    // Walks up to the root, putting each parent's name in front: "Grid" under "Level" becomes
    // "Level/Grid".
    for (const Transform* t = object->transform().parent(); t; t = t->parent()) {
        path = t->gameObject().name() + "/" + path;
    }
    return path;
}

Json WriteComponentRef(const Component* component) {
    if (!component) return nullptr;
    Json path = WriteObjectPath(&component->gameObject());
    // Counts the live components of the object, whatever their type. With one, the path alone
    // identifies it; with two or more, the type is added if it is registered, since a type without
    // a registration has no name to write.
    int sameObjectCount = 0;
    for (const auto& other : component->gameObject().components()) {
        if (!other->isDestroyPending()) ++sameObjectCount;
    }
    if (!component->type() || sameObjectCount < 2) return path;
    Json ref = Json::object();
    ref["path"] = std::move(path);
    ref["type"] = component->type()->name;
    return ref;
}

bool ReadTemplate(const Json& json, const Template*& out, ReadContext& ctx) {
    if (json.is_null()) {
        out = nullptr;
        return true;
    }
    if (!json.is_string()) return ctx.Expected("a template id", json);
    const std::string& id = json.get_ref<const std::string&>();
    out = ctx.FindTemplate(id);
    // An unknown id leaves `out` null and is a fault, unlike a JSON null, which gives the same
    // pointer but succeeds.
    return out || ctx.Fail("expected a template id, no template \"" + id + "\"");
}

Json WriteTemplate(const Template* tmpl) {
    return tmpl ? Json(tmpl->id()) : Json(nullptr);
}

void AppendTemplate(const Template* tmpl, JsonWriter& out) {
    AppendNameOrNull(tmpl ? &tmpl->id() : nullptr, out);
}

bool ReadSprite(const Json& json, const Sprite*& out, ReadContext& ctx) {
    if (json.is_null()) {
        out = nullptr;
        return true;
    }
    if (!json.is_string()) return ctx.Expected("a sprite name", json);
    const std::string& name = json.get_ref<const std::string&>();
    out = ctx.FindSprite(name);
    return out || ctx.Fail("expected a sprite name, no sprite \"" + name + "\"");
}

// The record comes back as an untyped pointer, which the codec casts to its own record type, so
// `type` must be the typeid of exactly that type.
bool ReadRecordId(const Json& json, std::type_index type, const void*& out, ReadContext& ctx) {
    if (json.is_null()) {
        out = nullptr;
        return true;
    }
    const std::string typeName = ctx.RecordTypeName(type);
    if (!json.is_string()) return ctx.Expected("a " + typeName + " id", json);
    const std::string& id = json.get_ref<const std::string&>();
    out = ctx.FindRecord(type, id);
    return out || ctx.Fail("expected a " + typeName + " id, no " + typeName + " \"" + id + "\"");
}

}  // namespace engine::codec
