#pragma once
// SpriteBook: the pictures that sprite names stand for (icons in bubbles, mood faces, buttons),
// drawn procedurally into the shared atlas the first time a name is used. Scenes need no image
// files: a sprite name picks a picture by the first word below it contains (case-insensitive),
// and the picture is tinted by the image's or label's colour.
//
//   single / ring / float    red swim ring          multi / double    two rings, blue and yellow
//   watermelon / karpuz      watermelon slice       banana / muz      banana
//   unicorn                  unicorn ring           money / cash / coin / dollar   banknote
//   happy / smile / love     happy face             angry / mad       angry face
//   sad / unhappy / cry      sad face               wait / neutral / bored   waiting face
//   heart                    heart                  star              star
//   lock / padlock           padlock                check / tick / done / ok   green tick
//   cross / close / exit / cancel   red cross       arrow / pointer / indicator   arrow (down)
//   hand / finger / tap      pointing hand          sound / sfx / speaker / volume   speaker
//   music / song             notes                  haptic / vibrat   phone vibrating
//   (any of the last three with "off" or "mute": struck through)
//   settings / gear / option gear                   gift / present / reward   gift box
//   ticket                   ticket                 clock / timer / time   clock
//   bubble / speech / cloud  speech bubble          box / crate / cardboard   box
//   speed / fast / boost / lightning   lightning    capacity / plus / add   plus
//   ad / video / tv / play   video sign             circle / dot / knob / disc   disc
//   outline / hollow         ring outline           round / button / panel   rounded rectangle
//   anything else            rounded rectangle
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/desktop/TextCache.h"
#include "app/desktop/TextureAtlas.h"

namespace desk {

class SpriteBook {
public:
    static constexpr int kIconSize = 96;  // pixels per side in the atlas

    SpriteBook(TextureAtlas& atlas, TextCache& text) : atlas_(&atlas), text_(&text) {}

    // The atlas rectangle of the picture `name` stands for (drawn now if new).
    const AtlasRect& sprite(std::string_view name);
    // The picture a name stands for, as listed above ("rounded" for anything else).
    static const char* pictureFor(std::string_view name);

private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
    };
    void paint(const char* picture, const AtlasRect& r);

    TextureAtlas* atlas_;
    TextCache* text_;
    std::unordered_map<std::string, AtlasRect, Hash, std::equal_to<>> byName_;
    std::unordered_map<std::string, AtlasRect, Hash, std::equal_to<>> byPicture_;
};

}  // namespace desk
