// Assets shared by the scene: sprites and audio clips, made from small recipes in the scene file.
// The engine keeps only what the game logic needs (name, length, the recipe); backends turn the
// recipe into pixels or samples when they need them.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace zy {

class Asset {
public:
    virtual ~Asset() = default;
    const std::string& name() const { return name_; }
    const nlohmann::json& recipe() const { return recipe_; }

protected:
    Asset(std::string name, nlohmann::json recipe) : name_(std::move(name)), recipe_(std::move(recipe)) {}

private:
    std::string name_;
    nlohmann::json recipe_;
};

class Sprite : public Asset {
public:
    Sprite(std::string name, nlohmann::json recipe) : Asset(std::move(name), std::move(recipe)) {}
};

class AudioClip : public Asset {
public:
    AudioClip(std::string name, nlohmann::json recipe, float seconds)
        : Asset(std::move(name), std::move(recipe)), length_(seconds) {}
    float length() const { return length_; }  // seconds at pitch 1

private:
    float length_;
};

}  // namespace zy
