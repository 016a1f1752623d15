/*
 * Supplies the colours and materials of the car bodies. Each fixed material is a function-local
 * static, made on first use and then handed to every caller as the same pointer, so a change to it
 * shows on every body still sharing it. Paint keeps nothing here and forwards to the general
 * palette on each call.
 */
#include "content/cars/CarPalette.h"

#include "content/Palette.h"

namespace content::CarPalette {

engine::Color Hex(std::uint32_t rgb) {
    // Moves the wanted byte to the bottom and scales it to 0..1: red of 0x2A2B31 is 0x2A = 42,
    // giving 0.165.
    auto channel = [rgb](int shift) { return static_cast<float>((rgb >> shift) & 0xFFu) / 255.0f; };
    return {channel(16), channel(8), channel(0), 1.0f};
}

engine::Color StopLightOn() { return {1.0f, 0.12f, 0.08f, 1.0f}; }

engine::Color StopLightOff() { return {0.42f, 0.06f, 0.05f, 1.0f}; }

std::shared_ptr<engine::Material> Paint(const std::string& name, std::uint32_t rgb) {
    return Palette::Paint(name, Hex(rgb));
}

std::shared_ptr<engine::Material> Tyre() {
    static const auto material = Palette::Lit("CarTyre", Hex(0x2A2B31));
    return material;
}

std::shared_ptr<engine::Material> Glass() {
    static const auto material = [] {
        auto glass = Palette::Paint("CarGlass", Hex(0x4F7FA4));
        glass->SetFloat("_Reflectivity", 0.45f);
        return glass;
    }();
    return material;
}

std::shared_ptr<engine::Material> Chrome() {
    static const auto material = Palette::Lit("CarChrome", Hex(0xD4D8E0));
    return material;
}

std::shared_ptr<engine::Material> HeadLamp() {
    static const auto material = Palette::Unlit("CarHeadLamp", Hex(0xFFF4CC));
    return material;
}

std::shared_ptr<engine::Material> Siren() {
    static const auto material = Palette::Unlit("CarSiren", Hex(0xF03030));
    return material;
}

// Starts in the off colour, so a new car has dark rear lights.
std::shared_ptr<engine::Material> StopLight() {
    static const auto material = Palette::Unlit("CarStoplight", StopLightOff());
    return material;
}

std::shared_ptr<engine::Material> Glow() {
    static const auto material = Palette::Unlit("CarGlow", StopLightOn());
    return material;
}

} // namespace content::CarPalette
