#include "video/PlayerAVI.h"

#include <cstdio>
#include <new>

TError CPlayerAVI::Init(void* ventana) {
    ventana_ = ventana;
    ResetFileList();
    return 0;
}

void CPlayerAVI::End() {
    ventana_ = nullptr;
    ResetFileList();
}

void CPlayerAVI::ResetFileList() {
    numFicheros_ = 0;
}

TError CPlayerAVI::AddFileToList(const char* nombre) {
    if (nombre == nullptr || numFicheros_ >= kMaxFicheros) {
        return 1;
    }
    std::snprintf(ficheros_[numFicheros_], kLongNombre, "%s", nombre);
    ++numFicheros_;
    return 0;
}

TError CPlayerAVI::PlayList() {
    return 0;
}

CPlayerAVI* CreatePlayerAVI() {
    return new (std::nothrow) CPlayerAVI();
}

void DestroyPlayerAVI(CPlayerAVI* player) {
    if (player != nullptr) {
        player->End();
        delete player;
    }
}
