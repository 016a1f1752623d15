#pragma once

#include "engine/core/World.h"

#include <cstddef>
#include <optional>
#include <string>

namespace content::RivalLabels {

constexpr const char* labelPath = "Prefabs/RivalLabel";
// The rival names, one per line, UTF-8, beside the game's other content.
constexpr const char* namesFileName = "text/rival_names.txt";
// A few hundred short names fill it; anything larger is not a names file.
constexpr std::size_t maxNamesBytes = 64 * 1024;

// A rival's label: a "RivalLabel" root (label) → "Name" (3D text), "Flag" (sprite), "Plate".
engine::Entity& BuildLabel(engine::World& world, engine::Transform* parent);

// The manager with its label template as first child, the flags and the names read from `namesFile`.
void Build(engine::World& world, const std::string& namesFile);
// The installed names file's path.
std::string NamesFilePath();
// The whole file, or nothing when it cannot be read.
std::optional<std::string> ReadText(const std::string& path);

void Register(engine::World& world);

} // namespace content::RivalLabels
