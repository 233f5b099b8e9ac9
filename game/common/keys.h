// The keys the game's scripts share through the preferences store.
#pragma once

#include <string>

namespace zy::game::keys {

inline const std::string Yürü = "Yürü";                      // run flag: 1 while a run goes on
inline const std::string Koruma = "Koruma";                  // shield mode when non-zero (nothing writes it)
inline const std::string RESET = "RESET";                    // position resets when 1 (nothing writes it)
inline const std::string tags = "tags";                      // tag a missile last struck, "1" at a missile's start
inline const std::string YOL = "YOL";                        // index of the next segment of the list generator
inline const std::string Onay = "Onay";                      // written 1 by each segment at its start
inline const std::string Rekor = "Rekor";                    // best total
inline const std::string SesKapalı = "SesKapalı";            // 1: the player turned the sound off (missing: on)
inline const std::string TitreşimKapalı = "TitreşimKapalı";  // 1: vibrations off, 0: on (missing: on)
// The settings panel's choices (the switches write 1 for on, 0 for off).
inline const std::string Dil = "Dil";                        // the texts' language: "tr" or "en" (missing: tr)
inline const std::string SesDüzeyi = "SesDüzeyi";            // the volume of every sound, 0-100 (missing: 100)
inline const std::string SarsıntıKapalı = "SarsıntıKapalı";  // 1: a calm camera, no shake, a thin hit flash
inline const std::string SolEl = "SolEl";                    // 1: the controls laid out for the left hand
inline const std::string YarımEkran = "YarımEkran";          // 1: a touch on either half of the view steers

}  // namespace zy::game::keys
