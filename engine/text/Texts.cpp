/*
 * Keeps the player texts as one process-wide table and a current language, which Get reads on each
 * call, so a later SetLanguage affects only texts fetched after it.
 */
#include "engine/text/Texts.h"

#include "engine/core/Log.h"

namespace engine {

namespace {

// A view, not a copy: the installed table must outlive its use here.
std::span<const Texts::Entry> installed;
Language current = Language::zh;

} // namespace

void Texts::Install(std::span<const Entry> table) { installed = table; }

std::span<const Texts::Entry> Texts::Table() { return installed; }

void Texts::SetLanguage(Language language) { current = language; }

Language Texts::CurrentLanguage() { return current; }

const Texts::Entry* Texts::Find(std::string_view key) {
    for (const Entry& entry : installed)
        if (entry.key == key) return &entry;
    return nullptr;
}

std::string Texts::Get(std::string_view key) {
    const Entry* entry = Find(key);
    if (!entry) {
        Log::Error("No player text under the key " + std::string(key));
        return std::string(key);
    }
    return std::string(current == Language::en ? entry->en : entry->zh);
}

std::string Texts::Format(std::string_view key, long long n) {
    std::string text = Get(key);
    // Only the first {n} is replaced: "Level {n}" with 7 gives "Level 7".
    if (const std::size_t at = text.find("{n}"); at != std::string::npos) text.replace(at, 3, std::to_string(n));
    return text;
}

} // namespace engine
