/*
 * Keeps the open screens in a fixed array with cima as the index of the top one, -1 when empty.
 * Input passes the block test, updates the key table or mouse position where it applies, and goes
 * through Despachar to the top screen. Despachar marks that screen in despachada while its handler
 * runs; CerrarPantalla sees the mark and parks the screen in pendiente instead of deleting it
 * under its own feet. Init must come first, since dispatching and closing do nothing without it.
 */
#include "gui/GestorPantallas.h"

#include <algorithm>

#include "gui/VentanaGUI.h"
#include "world/IGestorSonidosJuego.h"

int32_t CGestorPantallas::Init(CGestorRecursosGUI* nuevos) {
    // A second Init first closes what the previous one left open, while the old state is still
    // intact.
    End();
    recursos = nuevos;
    receptor = nullptr;
    cima = -1;
    ratonX = ratonY = 0;
    std::fill(std::begin(teclas), std::end(teclas), uint8_t{0});
    entradaBloqueada = false;
    musica = 0;
    handleMusica = 0;
    std::fill(std::begin(pantallas), std::end(pantallas), nullptr);
    despachada = pendiente = nullptr;
    iniciado = true;
    return 0;
}

void CGestorPantallas::End() {
    if (!iniciado) {
        return;
    }
    // iniciado has to stay true until after this loop: CerrarPantalla pops nothing once it is
    // false, and cima would never reach -1. Each screen uncovered on the way down still gets its
    // Activar before it is closed in turn.
    while (cima >= 0) {
        CerrarPantalla();
    }
    DestruirPendiente();
    PararMusica();
    iniciado = false;
}

void CGestorPantallas::Destruir(CVentanaGUI* pantalla) {
    delete pantalla;
}

void CGestorPantallas::DestruirPendiente() {
    CVentanaGUI* pantalla = pendiente;
    // Cleared before the delete, so a destructor that comes back here finds nothing to destroy
    // twice. With nothing pending, the delete of null does nothing.
    pendiente = nullptr;
    Destruir(pantalla);
}

CVentanaGUI* CGestorPantallas::DarPantalla(int32_t indice) const {
    // An empty stack has cima at -1, which fails the first test, so DarCima answers null without a
    // check of its own.
    return indice >= 0 && indice <= cima ? pantallas[indice] : nullptr;
}

void CGestorPantallas::Apilar(CVentanaGUI* pantalla) {
    // With 16 slots the last push accepted is the one that finds cima at 14 and raises it to 15.
    // The refusal is silent, so a caller that must know compares DarNumPantallas before and after.
    if (pantalla == nullptr || cima + 1 >= kMaxPantallas) {
        return;
    }
    if (iniciado && cima >= 0) {
        pantallas[cima]->Desactivar();
    }
    // The new screen gets no Activar from here; only a screen uncovered by CerrarPantalla does.
    pantallas[++cima] = pantalla;
}

void CGestorPantallas::Desapilar() {
    if (cima < 0) {
        return;
    }
    CVentanaGUI* pantalla = pantallas[cima];
    if (iniciado) {
        pantalla->Desactivar();
    }
    pantallas[cima--] = nullptr;
    // Unlike CerrarPantalla, this does not look at despachada, which is why it must stay out of
    // handlers.
    Destruir(pantalla);
}

int32_t CGestorPantallas::CerrarPantalla() {
    if (!iniciado || cima < 0) {
        return cima;
    }
    CVentanaGUI* pantalla = pantallas[cima];
    // Desactivar runs while the screen is still in its slot; the slot is emptied before any
    // delete, so the stack never points at a destroyed screen.
    pantalla->Desactivar();
    pantallas[cima--] = nullptr;
    if (pantalla == despachada) {
        // Its own handler is still running: it goes once the dispatch returns.
        pendiente = pantalla;
    } else {
        Destruir(pantalla);
    }
    // Reached after the pop, so the screen below already is the top when its Activar runs. Closing
    // the last one skips this and returns -1.
    if (cima >= 0) {
        pantallas[cima]->Activar();
    }
    return cima;
}

template <class Evento>
bool CGestorPantallas::Despachar(const Evento& evento) {
    // The pointer is taken once: the handler may push or close screens, and the mark must keep
    // naming the screen whose code is running.
    CVentanaGUI* cimaActual = DarCima();
    if (!iniciado || cimaActual == nullptr) {
        return false;
    }
    despachada = cimaActual;
    const bool respuesta = evento(cimaActual);
    // The mark goes before the deferred delete, so that from here on a close destroys its screen
    // directly.
    despachada = nullptr;
    DestruirPendiente();
    return respuesta;
}

void CGestorPantallas::Tick(uint32_t tiempo) {
    if (!iniciado || cima < 0) {
        return;
    }
    // Lower screens are ticked directly, without the despachada mark; only the top one, left out
    // by i < cima, gets the protection of Despachar.
    for (int32_t i = 0; i < cima; i++) {
        pantallas[i]->Tick(tiempo);
    }
    Despachar([tiempo](CVentanaGUI* p) {
        p->Tick(tiempo);
        return true;
    });
    // Asked again because the tick may have closed or covered the old top; null when it closed the
    // last screen.
    if (CVentanaGUI* arriba = DarCima()) {
        arriba->ActualizarTooltip(ratonX, ratonY);
    }
}

bool CGestorPantallas::TeclaPulsada(uint32_t tecla, uint32_t datos) {
    if (entradaBloqueada) return true;
    // Recorded before the dispatch, so a handler that asks TeclaAbajo already sees the key down.
    // Codes of 256 and above have no slot but still reach the screen.
    if (tecla < kNumTeclas) teclas[tecla] = 1;
    return Despachar([=](CVentanaGUI* p) { return p->TeclaPulsada(tecla, datos); });
}

bool CGestorPantallas::TeclaDoble(uint32_t tecla, uint32_t datos) {
    if (entradaBloqueada) return true;
    if (tecla < kNumTeclas) teclas[tecla] = 1;
    return Despachar([=](CVentanaGUI* p) { return p->TeclaDoble(tecla, datos); });
}

bool CGestorPantallas::TeclaSoltada(uint32_t tecla, uint32_t datos) {
    if (entradaBloqueada) return true;
    if (tecla < kNumTeclas) teclas[tecla] = 0;
    return Despachar([=](CVentanaGUI* p) { return p->TeclaSoltada(tecla, datos); });
}

bool CGestorPantallas::Caracter(uint32_t caracter, uint32_t datos) {
    if (entradaBloqueada) return true;
    return Despachar([=](CVentanaGUI* p) { return p->Caracter(caracter, datos); });
}

bool CGestorPantallas::MovimientoRaton(int32_t px, int32_t py, uint32_t botones) {
    if (entradaBloqueada) return true;
    // Only movement updates the stored position; buttons, double clicks and the wheel pass their
    // coordinates on without keeping them.
    ratonX = px;
    ratonY = py;
    return Despachar([=](CVentanaGUI* p) { return p->MovimientoRaton(px, py, botones, true); });
}

bool CGestorPantallas::BotonRaton(int32_t px, int32_t py, uint32_t pulsado, int32_t boton) {
    if (entradaBloqueada) return true;
    return Despachar(
        [=](CVentanaGUI* p) { return p->BotonRaton(px, py, pulsado, boton, true); });
}

bool CGestorPantallas::DobleClick(int32_t px, int32_t py, int32_t boton) {
    if (entradaBloqueada) return true;
    return Despachar([=](CVentanaGUI* p) { return p->DobleClick(px, py, boton, true); });
}

bool CGestorPantallas::RuedaRaton(int32_t px, int32_t py, uint32_t botones, int32_t delta) {
    if (entradaBloqueada) return true;
    return Despachar(
        [=](CVentanaGUI* p) { return p->RuedaRaton(px, py, botones, delta, true); });
}

void CGestorPantallas::Dibujar(CRenderContext* contexto) {
    // Bottom to top, so upper screens paint over the lower ones.
    for (int32_t i = 0; i <= cima; i++) {
        pantallas[i]->Dibujar(contexto, 0, 0);
    }
}

void CGestorPantallas::Actualizar(float factorTick, float factorPaso) {
    for (int32_t i = 0; i <= cima; i++) {
        pantallas[i]->Actualizar(factorTick, factorPaso);
    }
}

void CGestorPantallas::PonerMusica(uint32_t codigo) {
    if (codigo == musica) {
        return;
    }
    // Must come before the assignment, since PararMusica sets musica back to 0.
    PararMusica();
    // The code is kept even when no sound service is there to play it, so asking for the same code
    // again returns early.
    musica = codigo;
    IGestorSonidosJuego* sonidos = DarServicioSonidosJuego();
    if (codigo != 0 && sonidos != nullptr) {
        handleMusica = sonidos->TocarCodigo(codigo, 1.0f);
    }
}

void CGestorPantallas::PararMusica() {
    IGestorSonidosJuego* sonidos = DarServicioSonidosJuego();
    // A handle of 0 means nothing is playing. Without a service the handle is simply forgotten.
    if (handleMusica != 0 && sonidos != nullptr) {
        sonidos->Parar(handleMusica);
    }
    handleMusica = 0;
    musica = 0;
}
