/*
 * Plays videos by building a player on the main window, filling its file list and running it, with
 * the cursor hidden meanwhile. The display device is released before the player exists and
 * restored after the player is destroyed, so the two do not hold the window together.
 */
#include "app/Videos.h"

#include <cstdio>

#include "app/Aplicacion.h"
#include "app/Ventana.h"
#include "base/SistemaFicheros.h"
#include "platform/Window.h"
#include "render/device/DisplayDevice.h"
#include "video/PlayerAVI.h"

namespace {

void PasarLista(CPlayerAVI* player, CLista<const char*>* nombres) {
    player->ResetFileList();
    CIteradorLista<const char*> iterador(nombres);
    for (; !iterador.Terminado(); iterador.Siguiente()) {
        char ruta[CPlayerAVI::kLongNombre];
        // A name becomes root\Videos\name; a path longer than the buffer is cut to fit.
        std::snprintf(ruta, sizeof(ruta), "%s\\%s%s", DarRaizDatos(), "Videos\\",
                      iterador.DarElemento());
        player->AddFileToList(ruta);
    }
}

}  // namespace

int32_t ReproducirVideos(CLista<const char*>* nombres, bool liberarPantalla) {
    plat::ShowCursor(false);
    CDisplayDevice* dispositivo = DarDisplayDevice();
    if (liberarPantalla && dispositivo != nullptr) {
        dispositivo->LiberarParaVideo();
    }
    CPlayerAVI* player = CreatePlayerAVI();
    if (player != nullptr && player->Init(DarVentana()->DarHandle()) == 0) {
        PasarLista(player, nombres);
        player->PlayList();
    }
    // Reached also when Init fails, so a player that could not start is still destroyed.
    DestroyPlayerAVI(player);
    if (liberarPantalla && dispositivo != nullptr) {
        // A display that cannot come back now is rebuilt by the next frame's check.
        static_cast<void>(dispositivo->RestaurarTrasVideo());
    }
    // Balances the hiding call at the start, leaving the show count where it was.
    return plat::ShowCursor(true);
}

int32_t ReproducirVideo(const char* nombre, bool liberarPantalla) {
    CLista<const char*> nombres;
    nombres.Anyadir(nombre);
    return ReproducirVideos(&nombres, liberarPantalla);
}

int32_t ReproducirIntro() {
    ReproducirVideo("logos.avi", true);
    return 0;
}
