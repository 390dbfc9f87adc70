#include "engine/standins/StandinTypes.h"

#include "engine/content/FieldCodecs.h"
#include "engine/content/TypeRegistry.h"
#include "engine/standins/Animator.h"
#include "engine/standins/AnimatorClip.h"
#include "engine/standins/CameraNoise.h"
#include "engine/standins/Joystick.h"
#include "engine/standins/PostProcessLayer.h"
#include "engine/standins/PostProcessVolume.h"
#include "engine/standins/VirtualCamera.h"
#include "engine/ui/RectTransform.h"

namespace engine {

// The codec of the animator's clips is kept beside the Animator's registration, the one place that
// reads and writes clips, so that the clip's own header stays free of the content codecs.

template <>
struct Codec<AnimatorClip> : ValueCodec<AnimatorClip> {
    static bool Read(const codec::Json& json, AnimatorClip& out, ReadContext& ctx);
    static codec::Json Write(const AnimatorClip& clip, const WriteContext& ctx);
};

namespace {
// Reads into a local first, so a bad value leaves the optional as it was. An optional left empty
// means that the animator makes no tween for that property.
bool ReadOptionalVec3(const codec::Json& json, std::optional<Vec3>& out, ReadContext& ctx) {
    Vec3 value;
    if (!Codec<Vec3>::Read(json, value, ctx)) return false;
    out = value;
    return true;
}

// Reads one key's value into the clip and returns whether it was acceptable. An unknown key is an
// error, so a misspelling such as "postion" fails the clip instead of being silently ignored.
bool ReadKey(const std::string& key, const codec::Json& value, AnimatorClip& clip,
             ReadContext& ctx) {
    if (key == "parameter") {
        if (!Codec<std::string>::Read(value, clip.parameter, ctx)) return false;
        // Read only makes sure that the key is present; an empty name is turned down here.
        return !clip.parameter.empty() || ctx.Expected("a parameter name", value);
    }
    if (key == "value") return Codec<bool>::Read(value, clip.value, ctx);
    if (key == "child") return Codec<std::string>::Read(value, clip.child, ctx);
    if (key == "position") return ReadOptionalVec3(value, clip.localPosition, ctx);
    if (key == "rotation") return ReadOptionalVec3(value, clip.localEulerAngles, ctx);
    if (key == "scale") return ReadOptionalVec3(value, clip.localScale, ctx);
    if (key == "duration") {
        if (!Codec<float>::Read(value, clip.duration, ctx)) return false;
        // Phrased as >= 0 so that a NaN fails as well as a negative number; 0 is accepted.
        return clip.duration >= 0 || ctx.Expected("a duration of 0 or more seconds", value);
    }
    return ctx.Fail(
        "expected one of parameter, value, child, position, rotation, scale, "
        "duration (got \"" +
        key + "\")");
}
}  // namespace

bool Codec<AnimatorClip>::Read(const codec::Json& json, AnimatorClip& out, ReadContext& ctx) {
    // Only "parameter" is required. Keys left out keep the defaults of AnimatorClip, so
    // {"parameter": "isOpen"} alone reads as value true and duration 0.25.
    if (!json.is_object() || !json.contains("parameter")) {
        return ctx.Expected(
            "{\"parameter\": ..., \"child\": ..., \"position\"/\"rotation\"/"
            "\"scale\": [x, y, z], \"duration\": ...}",
            json);
    }
    // Filled apart from `out`, which is therefore untouched when any key fails.
    AnimatorClip clip;
    bool isValid = true;
    for (const auto& [key, value] : json.items()) {
        // Held until the end of the loop body, so that it covers the whole reading of this key's
        // value.
        auto step = ctx.Enter(key);
        // ReadKey stands on the left of && so that it still runs after an earlier key has failed;
        // one read then reports the problems of all the keys, not just the first.
        isValid = ReadKey(key, value, clip, ctx) && isValid;
    }
    if (isValid) out = std::move(clip);
    return isValid;
}

// Leaves out an empty child and unset vectors, which Read restores as their defaults, but writes
// value and duration even at their defaults. A clip with just the parameter "isOpen" becomes
// {"parameter": "isOpen", "value": true, "duration": 0.25}.
codec::Json Codec<AnimatorClip>::Write(const AnimatorClip& clip, const WriteContext& ctx) {
    codec::Json json = codec::Json::object();
    json["parameter"] = clip.parameter;
    json["value"] = clip.value;
    if (!clip.child.empty()) json["child"] = clip.child;
    if (clip.localPosition) json["position"] = Codec<Vec3>::Write(*clip.localPosition, ctx);
    if (clip.localEulerAngles) json["rotation"] = Codec<Vec3>::Write(*clip.localEulerAngles, ctx);
    if (clip.localScale) json["scale"] = Codec<Vec3>::Write(*clip.localScale, ctx);
    json["duration"] = codec::WriteFloat(clip.duration);
    return json;
}

namespace {

void RegisterVirtualCameraTypes(TypeRegistry& registry) {
    // Only the authored settings are fields; the follow offset and the last placement handed to
    // the camera are worked out while running.
    registry.RegisterComponent<VirtualCamera>("VirtualCamera", [](TypeBuilder<VirtualCamera>& t) {
        t.Field("follow", &VirtualCamera::follow)
            .Field("lookAt", &VirtualCamera::lookAt)
            .Field("fieldOfView", &VirtualCamera::fieldOfView)
            .Field("orthographicSize", &VirtualCamera::orthographicSize)
            .Field("nearClipPlane", &VirtualCamera::nearClipPlane)
            .Field("farClipPlane", &VirtualCamera::farClipPlane);
    });
    // The noise's phase is left out too, so a newly loaded component starts at phase 0.
    registry.RegisterComponent<CameraNoise>("CameraNoise", [](TypeBuilder<CameraNoise>& t) {
        t.Field("amplitudeGain", &CameraNoise::amplitudeGain)
            .Field("frequencyGain", &CameraNoise::frequencyGain)
            .Field("positionAmplitude", &CameraNoise::positionAmplitude)
            .Field("rotationAmplitude", &CameraNoise::rotationAmplitude)
            .Field("frequency", &CameraNoise::frequency);
    });
}

}  // namespace

// The strings are the names that content refers to, so renaming one here breaks content that uses
// the old name, while renaming a C++ member does not.
void RegisterStandinTypes(TypeRegistry& registry) {
    registry.RegisterComponent<Joystick>("Joystick", [](TypeBuilder<Joystick>& t) {
        t.Field("handle", &Joystick::handle)
            .Field("handleRange", &Joystick::handleRange)
            .Field("deadZone", &Joystick::deadZone);
    });
    RegisterVirtualCameraTypes(registry);
    registry.RegisterComponent<Animator>(
        "Animator", [](TypeBuilder<Animator>& t) { t.Field("clips", &Animator::clips); });
    // These two types are registered without a field list, as they declare no data members of
    // their own.
    registry.RegisterComponent<PostProcessLayer>("PostProcessLayer");
    registry.RegisterComponent<PostProcessVolume>("PostProcessVolume");
}

}  // namespace engine
