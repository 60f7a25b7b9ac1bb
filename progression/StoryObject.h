#pragma once
// StoryObject: one level's story (set on the story manager in the scene, one per level from 1):
// the sentences told one at a time over a picture, and the colours the screen takes for it.
#include <string>
#include <vector>

#include "engine/Fields.h"
#include "engine/Math.h"

namespace fp {

struct StoryObject {
    bool willChangeBackground = false;  // the background takes backGroundColor
    bool willChangeTextColor = false;   // the sentences take textColor
    eng::Color backGroundColor{1, 1, 1, 1};
    eng::Color textColor{1, 1, 1, 1};
    std::string storyImage;             // sprite name of the picture
    std::vector<std::string> sentences; // shown in order

    void fields(eng::FieldVisitor& v) {
        v.field("willChangeBackground", willChangeBackground);
        v.field("willChangeTextColor", willChangeTextColor);
        v.field("backGroundColor", backGroundColor);
        v.field("textColor", textColor);
        v.field("storyImage", storyImage);
        v.field("sentences", sentences);
    }
};

}  // namespace fp
