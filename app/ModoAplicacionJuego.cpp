#include "app/ModoAplicacionJuego.h"

#include <cstdio>

#include "app/Aplicacion.h"
#include "app/GestorSonidosJuego.h"
#include "frontend/FrameVacio.h"

CModoAplicacionJuego::CModoAplicacionJuego() : frame_(std::make_unique<CFrameVacio>()) {}

CModoAplicacionJuego::~CModoAplicacionJuego() {
    End();
}

int32_t CModoAplicacionJuego::Init(int32_t argumento) {
    if (CModoAplicacion::Init(argumento) != 0) {
        return 1;
    }
    tipoPeticion_ = 0;
    misionPedida_ = false;
    pasos_ = 0;
    if (CGestorSonidosJuego* sonidos = DarGestorSonidosJuego()) {
        sonidos->PararTodos();
    }
    // Without a display the game runs headless: nothing is drawn.
    static_cast<void>(frame_->Init(DarDisplayDevice()));
    return 0;
}

bool CModoAplicacionJuego::End() {
    tipoPeticion_ = 0;
    misionPedida_ = false;
    frame_->End();
    return CModoAplicacion::End();
}

bool CModoAplicacionJuego::Actualizar(uint32_t tiempo) {
    ++pasos_;
    if (CGestorSonidosJuego* sonidos = DarGestorSonidosJuego()) {
        sonidos->Actualizar(tiempo);
    }
    return true;
}

void CModoAplicacionJuego::Render() {
    frame_->Dibujar();
}

int32_t CModoAplicacionJuego::PonerPeticion(int32_t tipo, const char* nombre, int32_t valor) {
    tipoPeticion_ = tipo;
    valorPeticion_ = valor;
    const int escritos = std::snprintf(nombrePeticion_, sizeof(nombrePeticion_), "%s",
                                       nombre != nullptr ? nombre : "");
    return escritos < kLongNombrePeticion ? escritos + 1 : kLongNombrePeticion;
}

void CModoAplicacionJuego::IniciarMision() {
    misionPedida_ = true;
}
