#include "app/GestorCursores.h"

int32_t CGestorCursores::Init(uint32_t flags) {
    End();
    flags_ = flags;
    x_ = 0;
    y_ = 0;
    sigueRaton_ = true;
    iniciado_ = true;
    return 0;
}

void CGestorCursores::End() {
    iniciado_ = false;
    sigueRaton_ = false;
}

void CGestorCursores::PonerPosicion(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
}

CGestorCursores* DarGestorCursores() {
    static CGestorCursores gestor;
    return &gestor;
}
