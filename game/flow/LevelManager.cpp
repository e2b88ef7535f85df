/*
 * Builds, replaces and removes the running level. CreateLevel settles on a catalogue index,
 * removes the old level, checks the index and the template, and then clones it; the clone becomes
 * both currentLevel and Level::Instance before it is initialised. CreateCurrentLevel starts from
 * the stored level number, while the round system calls CreateLevel itself for the later rounds of
 * a match. The round methods use roundSystem unchecked, so Initialize must have run before them.
 */
#include "flow/LevelManager.h"

#include "PublisherSdk.h"
#include "Random.h"
#include "camera/BackgroundScript.h"
#include "economy/CacheUtil.h"
#include "economy/MainData.h"
#include "flow/EditorDatabase.h"
#include "toolkit/BoolText.h"
#include "toolkit/DLog.h"
#include "ui/UIManager.h"

namespace ec {

void LevelManager::Initialize() {
    if (isDebug)
        DLog::D<LevelManager>("LevelManager.DebugEnabled");
    // Looked up on this same object, so the RoundSystem component has to sit beside the
    // LevelManager.
    roundSystem = gameObject().GetComponent<RoundSystem>();
    SetEnabled(true);
}

void LevelManager::CreateCurrentLevel() {
    CreateLevel(MainData::Instance()->currentLevel, true);
}

void LevelManager::CreateLevel(int32_t index, bool isRewriteMainDataLevelId) {
    if (isDebug)
        DLog::D<LevelManager>(fmt::format("CreateLevel {0}/{1}", index, BoolText(isRewriteMainDataLevelId)));
    Ref<EditorDatabase> database = EditorDatabase::Instance();
    // A missing database counts as an empty catalogue, so the count == 0 return below covers both
    // cases and database is not dereferenced before it.
    const int32_t count = database ? static_cast<int32_t>(database->levelDatas.size()) : 0;

    currentIndex = index;
    // With 5 templates, index 4 is used as it is and index 5 leads to a random pick, drawn again
    // on each call. Only currentIndex changes; index keeps the requested number for saving.
    if (index > count - 1)
        currentIndex = Random::Range(0, count);
    // Applied after the random pick so that the override wins over it; the range check below still
    // covers it.
    if (alwaysLoadLevelId != -1) {
        Log::Warning(fmt::format(
            "<color=yellow>Caution, alwaysLoadLevelId is not -1, so it will load always the same level! "
            "levelId: {0}</color>",
            alwaysLoadLevelId));
        currentIndex = alwaysLoadLevelId;
    }
    // The old level goes before the checks, so a creation that fails leaves currentLevel empty.
    if (currentLevel)
        DestroyCurrentLevel();
    if (count == 0)
        Log::Error("You forgot fill level data?");
    if (isDebug)
        DLog::D<LevelManager>(fmt::format("CreateLevel try with id {0} selected id : {1} max lvl: {2}", index,
                                          currentIndex, count - 1));

    if (count == 0) {
        Log::Error("levelDatas is empty!");
        return;
    }
    // A negative index (a tampered stored level, a mistyped override) is as much out of range as a large one.
    if (currentIndex < 0 || currentIndex >= count) {
        Log::Error(fmt::format("levelDatas is out of range db:{0}, id:{1}", count, currentIndex));
        return;
    }
    GameObject* levelTemplate = database->levelDatas[static_cast<size_t>(currentIndex)].Get();
    if (!levelTemplate) {
        Log::Error(fmt::format("levelDatas at index {0} is null", currentIndex));
        return;
    }

    GameObject& clone = Instantiate(*levelTemplate);
    currentLevel = clone.GetComponent<Level>();
    if (!currentLevel) {
        Log::Error(fmt::format("levelDatas at index {0} ({1}) has no Level on its root", currentIndex,
                               levelTemplate->name));
        clone.SetActive(false); // its carts would look for the level it lacks until the end of the frame
        Destroy(clone);
        // With currentLevel already empty here, this keeps Level::Instance from naming a level
        // that is not in play.
        Level::Instance.Reset();
        return;
    }

    if (Ref<BackgroundScript> background = BackgroundScript::Instance()) {
        // Materials pair with templates by index, and that list may be shorter: with 5 levels and
        // 3 materials, indices 3 and 4 leave the background as it was.
        if (static_cast<size_t>(currentIndex) < database->backgroundColors.size())
            background->SetMaterial(database->backgroundColors[static_cast<size_t>(currentIndex)]);
        else
            Log::Info(fmt::format("Cant create bg for level with index {0}", currentIndex));
    }

    // Set before InitLevel, so that whatever it sets off finds the new level here as well as in
    // currentLevel.
    Level::Instance = currentLevel;

    // Saves index, not currentIndex: number 7 in a catalogue of 5 stays 7 even if template 2 was
    // drawn. Coming after all the checks, it leaves the stored number alone when creation fails.
    if (isRewriteMainDataLevelId) {
        MainData::Instance()->currentLevel = index;
        CacheUtil::Set("currentLevel", index);
    }

    currentLevel->InitLevel();
    currentLevel->MoveCameraToStartPosition();
    UIManager::Instance()->ShowTapToStartPanel();
}

void LevelManager::DestroyCurrentLevel() {
    if (isDebug)
        DLog::D<LevelManager>(
            fmt::format("DestroyCurrentLevel {0}", currentLevel ? currentLevel->gameObject().name : "null"));
    // Does nothing without a level; the reset keeps a later call from destroying the same level
    // twice.
    if (currentLevel) {
        currentLevel->DestroySelf();
        currentLevel.Reset();
    }
}

void LevelManager::RestartRoundSystem() {
    // The stored number starts at zero and the reported one at 1, so stored level 0 is mission 1.
    PublisherSdk::MissionStarted(MainData::Instance()->currentLevel + 1, SdkParameters{});
    roundSystem->StartLevelOver();
}

void LevelManager::FinishRound(RoundSystem::RoundResult roundResult) {
    roundSystem->CompleteRound(roundResult);
}

// Recognises the level by name, since a clone is called after its template plus "(Clone)". A
// renamed level gives -1, and of two templates with the same name the first is returned.
int32_t LevelManager::GetLevelIdInList() const {
    if (!currentLevel)
        return -1;
    Ref<EditorDatabase> database = EditorDatabase::Instance();
    if (!database)
        return -1;
    const std::string& name = currentLevel->gameObject().name;
    for (size_t i = 0; i < database->levelDatas.size(); ++i)
        if (GameObject* t = database->levelDatas[i].Get(); t && t->name + "(Clone)" == name)
            return static_cast<int32_t>(i);
    return -1;
}

bool LevelManager::IsLevelValidLogs(int32_t levelId) const {
    if (isDebug)
        DLog::D<LevelManager>(fmt::format("IsLevelValidLogs {0}", levelId));
    Ref<EditorDatabase> database = EditorDatabase::Instance();
    if (database && levelId >= 0 && static_cast<size_t>(levelId) < database->levelDatas.size() &&
        database->levelDatas[static_cast<size_t>(levelId)])
        return true;
    // The same message serves a missing database, an index out of range and an empty slot.
    Log::Error(fmt::format("levelDatas at index {0} is null", levelId));
    return false;
}

void LevelManager::CheckAllLevels() const {
    Ref<EditorDatabase> database = EditorDatabase::Instance();
    // Without this check an empty catalogue would pass in silence, as the loop would have nothing
    // to test.
    if (!database || database->levelDatas.empty()) {
        Log::Error("levelDatas is empty!");
        return;
    }
    for (size_t i = 0; i < database->levelDatas.size(); ++i)
        IsLevelValidLogs(static_cast<int32_t>(i));
}

} // namespace ec
