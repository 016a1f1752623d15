#include "content/Palette.h"

#include <array>

namespace content::Palette {

namespace {

engine::Color Rgb(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1.0f};
}

std::shared_ptr<engine::Material> Make(const std::string& name, const engine::Color& color,
                                       const char* lighting) {
    auto material = std::make_shared<engine::Material>(name);
    material->SetColor(color);
    material->EnableKeyword(lighting);
    material->EnableKeyword("USE_COLOR");
    return material;
}

} // namespace

std::shared_ptr<engine::Material> Lit(const std::string& name, const engine::Color& color) {
    return Make(name, color, "LIGHTING_LAMBERT");
}

std::shared_ptr<engine::Material> Unlit(const std::string& name, const engine::Color& color) {
    return Make(name, color, "LIGHTING_UNLIT");
}

std::shared_ptr<engine::Material> Ground() {
    static const auto material = Lit("Ground", Rgb(120, 196, 98));
    return material;
}

std::shared_ptr<engine::Material> GroundEdge() {
    static const auto material = Lit("GroundEdge", Rgb(92, 150, 74));
    return material;
}

std::shared_ptr<engine::Material> Road() {
    static const auto material = Lit("Road", Rgb(74, 78, 90));
    return material;
}

std::shared_ptr<engine::Material> RoadLine() {
    static const auto material = Unlit("RoadLine", Rgb(245, 245, 235));
    return material;
}

std::shared_ptr<engine::Material> Ballast() {
    static const auto material = Lit("Ballast", Rgb(140, 112, 86));
    return material;
}

std::shared_ptr<engine::Material> Steel() {
    static const auto material = Lit("Steel", Rgb(196, 202, 212));
    return material;
}

std::shared_ptr<engine::Material> Lot() {
    static const auto material = Lit("Lot", Rgb(98, 104, 118));
    return material;
}

std::shared_ptr<engine::Material> LotLine() {
    static const auto material = Unlit("LotLine", Rgb(250, 214, 64));
    return material;
}

std::shared_ptr<engine::Material> BarrierPost() {
    static const auto material = Lit("BarrierPost", Rgb(60, 60, 66));
    return material;
}

std::shared_ptr<engine::Material> BarrierArm() {
    static const auto material = Lit("BarrierArm", Rgb(236, 64, 52));
    return material;
}

std::shared_ptr<engine::Material> GlowRed() {
    static const auto material = Unlit("GlowRed", Rgb(255, 48, 40));
    return material;
}

std::shared_ptr<engine::Material> GlowGreen() {
    static const auto material = Unlit("GlowGreen", Rgb(64, 255, 96));
    return material;
}


std::shared_ptr<engine::Material> Wagon(int trainType) {
    static const std::array<std::shared_ptr<engine::Material>, 4> wagons = {
        Lit("Wagon0", Rgb(66, 133, 244)), Lit("Wagon1", Rgb(250, 160, 40)), Lit("Wagon2", Rgb(171, 71, 188)),
        Lit("Wagon3", Rgb(38, 198, 218))};
    return wagons[static_cast<size_t>(trainType) % wagons.size()];
}

std::shared_ptr<engine::Material> Locomotive(int trainType) {
    static const std::array<std::shared_ptr<engine::Material>, 4> locomotives = {
        Lit("Loco0", Rgb(30, 70, 160)), Lit("Loco1", Rgb(200, 60, 30)), Lit("Loco2", Rgb(90, 30, 120)),
        Lit("Loco3", Rgb(0, 120, 140))};
    return locomotives[static_cast<size_t>(trainType) % locomotives.size()];
}

} // namespace content::Palette
