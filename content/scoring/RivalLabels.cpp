/*
 * Builds the label prefab that shows a rival's flag and name, and the manager entity that is given
 * the names, the flags and a first label. Register ties labelPath to BuildLabel, and Build
 * instantiates that same path, so registration has to come first. Every flag sprite made here
 * points into the one static array behind Flags, which labels and manager share.
 */
#include "content/scoring/RivalLabels.h"

#include "content/Palette.h"
#include "content/SceneKit.h"
#include "engine/core/BoundedFile.h"
#include "engine/core/Log.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "engine/render/Texture.h"
#include "game/scoring/MultiplayerLabel.h"
#include "game/scoring/MultiplayerManager.h"

#include <array>

#ifndef TARVIK_CONTENT_DIR
// Used when the build defines no directory. It is relative, so the names file is then looked up
// from the process's working directory, as content/text/rival_names.txt.
#define TARVIK_CONTENT_DIR "content"
#endif

namespace content::RivalLabels {

namespace {

using engine::Vector3;

// Made-up flags of three bands (horizontal or vertical), 12 x 8 pixels.
engine::Texture Flag(const std::string& name, std::array<engine::Color, 3> bands, bool vertical) {
    engine::Texture texture;
    texture.name = name;
    texture.width = 12;
    texture.height = 8;
    texture.pixels.resize(static_cast<size_t>(texture.width * texture.height * 4));
    for (int y = 0; y < texture.height; ++y)
        for (int x = 0; x < texture.width; ++x) {
            // Integer division picks the band. Vertical bands are 4 pixels wide each (x 0-3, 4-7,
            // 8-11); horizontal ones take 3, 3 and 2 rows, as y = 5 gives 15 / 8 = 1 and y = 6
            // gives 18 / 8 = 2.
            const int band = vertical ? x * 3 / texture.width : y * 3 / texture.height;
            const engine::Color& c = bands[static_cast<size_t>(band)];
            std::uint8_t* pixel = &texture.pixels[static_cast<size_t>((y * texture.width + x) * 4)];
            // Channels must lie in 0..1 for the result to fit a byte. The cast drops the fraction,
            // so 0.85 becomes 216.
            pixel[0] = static_cast<std::uint8_t>(c.r * 255.0f);
            pixel[1] = static_cast<std::uint8_t>(c.g * 255.0f);
            pixel[2] = static_cast<std::uint8_t>(c.b * 255.0f);
            pixel[3] = 255;
        }
    return texture;
}

// Built on the first call and kept until the program ends. The reference matters: sprites store
// addresses of these elements, so a copy of the array would not do.
const std::array<engine::Texture, 4>& Flags() {
    static const std::array<engine::Texture, 4> flags = {
        Flag("FlagRedGoldRed", {{{0.85f, 0.1f, 0.1f, 1}, {1, 0.8f, 0.1f, 1}, {0.85f, 0.1f, 0.1f, 1}}}, false),
        Flag("FlagBlueWhiteGreen", {{{0.1f, 0.3f, 0.8f, 1}, {1, 1, 1, 1}, {0.1f, 0.6f, 0.25f, 1}}}, true),
        Flag("FlagTealOrange", {{{0.0f, 0.55f, 0.55f, 1}, {0.95f, 0.95f, 0.9f, 1}, {1, 0.5f, 0.1f, 1}}}, false),
        Flag("FlagPurpleGold", {{{0.45f, 0.15f, 0.6f, 1}, {1, 0.85f, 0.2f, 1}, {0.45f, 0.15f, 0.6f, 1}}}, true),
    };
    return flags;
}

// The sprite covers the whole texture but only points at it, so the texture must outlive the
// sprite. Never pass a temporary.
engine::Sprite SpriteOf(const engine::Texture& texture) {
    return {texture.name, &texture, {0.0f, 0.0f, static_cast<float>(texture.width), static_cast<float>(texture.height)}};
}

} // namespace

engine::Entity& BuildLabel(engine::World& world, engine::Transform* parent) {
    engine::Entity& root = world.CreateEntity("RivalLabel", parent);
    engine::Entity& plate = SceneKit::Child(world, "Plate", root.transform(), {0.0f, 0.0f, 0.05f});
    // Material and mesh are made by the first label and reused by each later one, so changing
    // either would change every label's plate.
    static const auto plateMaterial = Palette::Unlit("RivalLabelPlate", {0.1f, 0.12f, 0.2f, 1.0f});
    // The plate's right edge sits at its entity; moved sideways to reach past the name.
    static const auto plateMesh = engine::MeshBuilder::Quad(16.0f, 2.6f);
    SceneKit::MeshChild(world, "PlateQuad", plate.transform(), plateMesh, plateMaterial, {-0.2f, 0.0f, 0.0f});
    engine::Entity& flag = SceneKit::Child(world, "Flag", root.transform(), {-6.6f, 0.0f, 0.0f});
    auto& flagRenderer = flag.AddComponent<engine::SpriteRenderer>();
    flagRenderer.size = {1.8f, 1.2f};
    // The first flag is a starting value, so the renderer has a sprite from the moment it is
    // built.
    flagRenderer.sprite = SpriteOf(Flags()[0]);
    engine::Entity& name = SceneKit::Child(world, "Name", root.transform(), {-5.4f, 0.0f, 0.0f});
    auto& text = name.AddComponent<engine::TextMesh>();
    text.fontSize = 20;
    text.characterSize = 1.0f;
    text.anchor = engine::TextAnchor::middleLeft;
    text.alignment = engine::TextAlignment::left;
    text.color = {1.0f, 1.0f, 1.0f, 1.0f};
    auto& label = root.AddComponent<Tarvik::MultiplayerLabel>();
    label.text = &text;
    label.flagRenderer = &flagRenderer;
    // The label gets the plate's parent transform, not the quad's. Moving it leaves the quad's own
    // -0.2 offset intact.
    label.bgSprite = &plate.transform();
    return root;
}

std::string NamesFilePath() {
    return std::string(TARVIK_CONTENT_DIR) + "/" + namesFileName;
}

std::optional<std::string> ReadText(const std::string& path) {
    std::string text;
    const engine::BoundedFile::Result read = engine::BoundedFile::Read(path, maxNamesBytes, text);
    // Any outcome but a full read is logged with its reason and gives nullopt, which callers can
    // tell apart from an empty text.
    if (read.outcome != engine::BoundedFile::Outcome::read) {
        engine::Log::Error("The rival names file " + path + " is not read: " + read.reason);
        return std::nullopt;
    }
    return text;
}

void Build(engine::World& world, const std::string& namesFile) {
    engine::Entity& holder = world.CreateEntity("MultiplayerManager");
    // Instantiated before anything else is put under the holder, which makes the label its first
    // child.
    world.Instantiate(labelPath, &holder.transform());
    auto& manager = holder.AddComponent<Tarvik::MultiplayerManager>();
    // A failed read leaves this without a value; the flags and the rest of the manager are still
    // set up.
    manager.namesFile = ReadText(namesFile);
    for (const engine::Texture& flag : Flags()) manager.flagSprites.push_back(SpriteOf(flag));
    manager.fixedFlagID = {{0, 6, 0}, {7, 12, 1}};
}

void Register(engine::World& world) {
    world.templates().Register(labelPath, BuildLabel);
}

} // namespace content::RivalLabels
