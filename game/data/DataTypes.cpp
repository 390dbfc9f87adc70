/*
 * Describes each configuration and save record to the type registry as a record name plus a list
 * that ties a text key to a struct member. The lists hold no values; they only tell the registry
 * which member belongs to which key. The text and the member name are independent: renaming a
 * member leaves its key alone, while changing the text changes the key that files must use. A
 * member added to one of these structs needs its own Field line here to be known by a key.
 */
#include "game/data/DataTypes.h"

#include "engine/content/TypeRegistry.h"
#include "game/data/CellConfig.h"
#include "game/data/DataBase.h"
#include "game/data/LoadingConfig.h"
#include "game/data/MusicConfig.h"
#include "game/data/SaveHighScoresData.h"
#include "game/data/SavePlayerData.h"
#include "game/data/SoundConfig.h"
#include "game/data/TemplatesConfig.h"
#include "game/data/ToolMineConfig.h"
#include "game/data/VFXConfig.h"

namespace game {

namespace {

void RegisterConfigRecords(engine::TypeRegistry& registry) {
    // The lambda takes its argument as auto&, so the registry supplies a description object suited
    // to the record; Field hands back something that takes the next Field, which allows the chain.
    registry.RegisterRecord<CellConfig>("CellConfig", [](auto& t) {
        t.Field("Index", &CellConfig::Index)
            .Field("Name", &CellConfig::Name)
            .Field("Health", &CellConfig::Health)
            .Field("Coins", &CellConfig::Coins)
            .Field("template", &CellConfig::template_);
    });
    // As with CellConfig, the key is the bare word "template", which C++ reserves and so cannot
    // name the member. The spelling of "isRotateSptite" is part of the key, so correcting it here
    // alone would no longer match files that use it.
    registry.RegisterRecord<ToolMineConfig>("ToolMineConfig", [](auto& t) {
        t.Field("Index", &ToolMineConfig::Index)
            .Field("Level", &ToolMineConfig::Level)
            .Field("Type", &ToolMineConfig::Type)
            .Field("TypeIndex", &ToolMineConfig::TypeIndex)
            .Field("Health", &ToolMineConfig::Health)
            .Field("Damage", &ToolMineConfig::Damage)
            .Field("template", &ToolMineConfig::template_)
            .Field("sprite", &ToolMineConfig::sprite)
            .Field("isRotateSptite", &ToolMineConfig::isRotateSptite)
            .Field("DestroyCells", &ToolMineConfig::DestroyCells);
    });
    registry.RegisterRecord<TemplatesConfig>("TemplatesConfig", [](auto& t) {
        t.Field("ui_money", &TemplatesConfig::ui_money)
            .Field("gui_text", &TemplatesConfig::gui_text)
            .Field("cells", &TemplatesConfig::cells)
            .Field("toolsMine", &TemplatesConfig::toolsMine);
    });
    // LevelController::SpawnEffect selects an effect with the same kind of member pointer, and
    // accepts only members of type TemplateRef.
    registry.RegisterRecord<VFXConfig>("VFXConfig", [](auto& t) {
        t.Field("money_explosion_vfx", &VFXConfig::money_explosion_vfx)
            .Field("wall_explosion_vfx", &VFXConfig::wall_explosion_vfx)
            .Field("damage_vfx", &VFXConfig::damage_vfx)
            .Field("crush_block_vfx", &VFXConfig::crush_block_vfx)
            .Field("crush_tool_vfx", &VFXConfig::crush_tool_vfx)
            .Field("tool_levelUp_vfx", &VFXConfig::tool_levelUp_vfx);
    });
    // The order of the keys gives no priority to the scene switches; SceneFlow::StartScene does,
    // testing ART, copy, prototype, last play and then CPI. LastPlayScene has an effect only with
    // isLoadLastPlay on and a name that is not empty.
    registry.RegisterRecord<LoadingConfig>("LoadingConfig", [](auto& t) {
        t.Field("isResetProgress", &LoadingConfig::isResetProgress)
            .Field("isCPIVideo", &LoadingConfig::isCPIVideo)
            .Field("setCPICoins", &LoadingConfig::setCPICoins)
            .Field("isLoadART", &LoadingConfig::isLoadART)
            .Field("isLoadForCopy", &LoadingConfig::isLoadForCopy)
            .Field("isLoadPrototip", &LoadingConfig::isLoadPrototip)
            .Field("isLoadCPI", &LoadingConfig::isLoadCPI)
            .Field("isLoadLastPlay", &LoadingConfig::isLoadLastPlay)
            .Field("LastPlayScene", &LoadingConfig::LastPlayScene)
            .Field("NameCPILevel", &LoadingConfig::NameCPILevel)
            .Field("MaxLevels", &LoadingConfig::MaxLevels);
    });
    registry.RegisterRecord<SoundConfig>("SoundConfig", [](auto& t) {
        t.Field("waveform", &SoundConfig::waveform)
            .Field("startHz", &SoundConfig::startHz)
            .Field("endHz", &SoundConfig::endHz)
            .Field("duration", &SoundConfig::duration)
            .Field("attack", &SoundConfig::attack)
            .Field("decay", &SoundConfig::decay)
            .Field("volume", &SoundConfig::volume)
            .Field("voiceLimit", &SoundConfig::voiceLimit);
    });
    registry.RegisterRecord<MusicConfig>("MusicConfig", [](auto& t) {
        t.Field("waveform", &MusicConfig::waveform)
            .Field("tempo", &MusicConfig::tempo)
            .Field("noteBeats", &MusicConfig::noteBeats)
            .Field("notes", &MusicConfig::notes)
            .Field("attack", &MusicConfig::attack)
            .Field("decay", &MusicConfig::decay)
            .Field("volume", &MusicConfig::volume);
    });
    // The root holds pointers to the other records rather than copies, and each is null until it
    // is set.
    registry.RegisterRecord<DataBase>("DataBase", [](auto& t) {
        t.Field("VFXData", &DataBase::VFXData)
            .Field("TemplatesData", &DataBase::TemplatesData)
            .Field("LoadingData", &DataBase::LoadingData);
    });
}

// The save files' records: their field order is the key order of the files.
void RegisterSaveRecords(engine::TypeRegistry& registry) {
    registry.RegisterRecord<SavePlayerData>("SavePlayerData", [](auto& t) {
        t.Field("Coins", &SavePlayerData::Coins)
            .Field("Money", &SavePlayerData::Money)
            .Field("Crystal", &SavePlayerData::Crystal)
            .Field("CurrentLevel", &SavePlayerData::CurrentLevel)
            .Field("ShowTools", &SavePlayerData::ShowTools);
    });
    // HighScoresData::Load looks for this same "items" key in the document and generates a new
    // board when it is absent, so the two spellings must change together.
    registry.RegisterRecord<SaveHighScoresData>(
        "SaveHighScoresData", [](auto& t) { t.Field("items", &SaveHighScoresData::items); });
}

}  // namespace

// The two helpers are local to this file, so this call is the way to both groups. A new record
// belongs with the save records when its key order shapes a saved file.
void RegisterDataTypes(engine::TypeRegistry& registry) {
    RegisterConfigRecords(registry);
    RegisterSaveRecords(registry);
}

}  // namespace game
