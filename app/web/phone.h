// The page's phone services (phone.js, linked into the page's script): what a phone's browser
// offers a game beyond drawing and sound. Each does nothing where the browser lacks the service.
#pragma once

extern "C" {
// Holds the screen's wake lock (true) or lets it go (false).
void zy_phone_keep_awake(bool on);
// Whether the browser offers vibrations at all (navigator.vibrate).
bool zy_phone_can_vibrate();
// A short vibration of `ms` milliseconds.
void zy_phone_vibrate(int ms);
// From now on every pointerup, touchend, click and key press resumes the sound's audio context
// while it is not running (and the page does not hold its sound, as it does while hidden).
void zy_phone_listen_for_sound_unlock();
// While `on`, the sound device opened takes the audio context the page made while its files
// downloaded (see page.js) in place of a new one; `off` afterwards, whether it was taken or not.
void zy_phone_offer_audio_context(bool on);
}
