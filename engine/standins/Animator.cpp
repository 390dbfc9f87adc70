/*
 * Turns changes of boolean parameters into tweens. SetBool stores the new value, kills the tweens
 * tagged with that parameter and hands each clip authored for the new value to Play, which starts
 * up to three tweens and tags them so that the next change can find them. A parameter is true
 * exactly while its name is in trueParameters, so a name never set reads false.
 */
#include "engine/standins/Animator.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"

namespace engine {

bool Animator::GetBool(std::string_view name) const {
    return std::find(trueParameters.begin(), trueParameters.end(), name) != trueParameters.end();
}

void Animator::SetBool(std::string_view name, bool value) {
    const bool isKnown = std::any_of(clips.begin(), clips.end(), [&](const AnimatorClip& clip) {
        return clip.parameter == name;
    });
    // An unknown name only causes a warning: its value is still stored and GetBool returns it.
    if (!isKnown) WarnUnknown(name);
    if (GetBool(name) == value) return;
    if (value) {
        trueParameters.emplace_back(name);
    } else {
        std::erase(trueParameters, name);
    }
    // The old tweens go before the new clips start, otherwise both values' clips could drive the
    // same transform at once.
    std::erase_if(playing, [&](const Playing& p) {
        if (p.parameter != name) return false;
        p.tween.Kill();
        return true;
    });
    // Tweens of other parameters that ended by themselves are dropped here, which keeps the list
    // from growing with each change.
    std::erase_if(playing, [](const Playing& p) { return !p.tween.IsActive(); });
    for (const AnimatorClip& clip : clips) {
        if (clip.parameter == name && clip.value == value) Play(clip);
    }
}

void Animator::Play(const AnimatorClip& clip) {
    Transform* target = clip.child.empty() ? &transform() : transform().Find(clip.child);
    if (!target) {
        Log::Warning("animator on " + gameObject().name() + ": no child \"" + clip.child + "\"");
        return;
    }
    if (clip.localPosition) {
        playing.push_back(
            {clip.parameter, Tweens::MoveLocal(*target, *clip.localPosition, clip.duration)});
    }
    if (clip.localEulerAngles) {
        playing.push_back(
            {clip.parameter, Tweens::RotateLocal(*target, *clip.localEulerAngles, clip.duration)});
    }
    if (clip.localScale) {
        playing.push_back(
            {clip.parameter, Tweens::ScaleTo(*target, *clip.localScale, clip.duration)});
    }
}

void Animator::WarnUnknown(std::string_view name) {
    // Warns once per name for each animator, since SetBool may be called every frame.
    if (std::find(warnedNames.begin(), warnedNames.end(), name) != warnedNames.end()) return;
    warnedNames.emplace_back(name);
    Log::Warning("animator on " + gameObject().name() + ": no clip uses parameter \"" +
                 std::string(name) + "\"");
}

}  // namespace engine
