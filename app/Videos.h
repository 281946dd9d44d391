#pragma once
// Full-screen videos (the intro, and those the menus play around missions), played by the video
// library inside the main window outside the main loop.
#include <cstdint>

#include "base/Lista.h"

// Plays the names (under the data root's "Videos\") in list order, with the display device
// released for the duration when asked; returns the final cursor show count.
int32_t ReproducirVideos(CLista<const char*>* nombres, bool liberarPantalla);
// Plays one video.
int32_t ReproducirVideo(const char* nombre, bool liberarPantalla);
// Plays the intro "logos.avi" with the display device released; returns 0.
int32_t ReproducirIntro();
