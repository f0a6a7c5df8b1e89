/*
 * Parses the list of level pars and serves it by stage from a process-wide cache. The first lookup
 * loads the file, and a changed asset root makes the next lookup load it again. One lock covers
 * the check, the load and the read. A failed load or parse is logged and leaves the list empty, so
 * lookups then give no par.
 */
#include "game/progress/ParTable.h"

#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace game {
namespace {

struct Cache {
    std::mutex Lock;
    bool Loaded = false;
    std::string Root;  // the asset root the list was read from
    std::vector<LevelPar> Levels;
};

Cache& TheCache() {
    static Cache cache;
    return cache;
}

bool ReadMoves(const nlohmann::json& value, int& out) {
    // A JSON float such as 12.0 is refused too, not rounded.
    if (!value.is_number_integer()) return false;
    long long moves = value.get<long long>();
    // Both ends are allowed, and the range makes the cast to int lossless.
    if (moves < 0 || moves > 10000) return false;
    out = static_cast<int>(moves);
    return true;
}

}  // namespace

ParParseResult ParTable::Parse(std::string_view text) {
    ParParseResult result;
    // The false turns parse exceptions off, so bad text comes back as a discarded value.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) {
        result.Error = "not valid JSON";
        return result;
    }
    if (!doc.is_object() || !doc.contains("levels") || !doc["levels"].is_array()) {
        result.Error = "not an object with a \"levels\" array";
        return result;
    }
    const nlohmann::json& list = doc["levels"];
    result.Levels.reserve(list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        const nlohmann::json& entry = list[i];
        LevelPar par;
        if (!entry.is_array() || entry.size() != 2 || !ReadMoves(entry[0], par.Left) ||
            !ReadMoves(entry[1], par.Right)) {
            // One bad entry drops the whole list; skipping it would shift later levels onto the
            // wrong stage.
            result.Levels.clear();
            result.Error =
                "level " + std::to_string(i + 1) + " is " + entry.dump() + ", not [left moves, right moves]";
            return result;
        }
        result.Levels.push_back(par);
    }
    return result;
}

std::optional<LevelPar> ParTable::ForStage(int stage) {
    Cache& cache = TheCache();
    std::lock_guard guard(cache.Lock);
    if (!cache.Loaded || cache.Root != eng::Assets::Root()) {
        // Set before loading, so a failed load is not retried or logged again while the root stays
        // the same.
        cache.Loaded = true;
        cache.Root = eng::Assets::Root();
        cache.Levels.clear();
        eng::AssetText text = eng::Assets::LoadText(PAR_PATH);
        if (!text.Ok()) {
            eng::Log::Error("Par " + text.Path + ": " + text.Error + "; levels show no par");
        } else {
            ParParseResult parsed = Parse(*text.Text);
            if (parsed.Ok())
                cache.Levels = std::move(parsed.Levels);
            else
                eng::Log::Error("Par " + text.Path + ": " + parsed.Error + "; levels show no par");
        }
    }
    // The negative test comes first because the cast would turn -1 into a huge index.
    if (stage < 0 || static_cast<size_t>(stage) >= cache.Levels.size()) return std::nullopt;
    return cache.Levels[static_cast<size_t>(stage)];
}

}  // namespace game
