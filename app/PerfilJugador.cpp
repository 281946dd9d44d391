#include "app/PerfilJugador.h"

#include <cstdio>

namespace {
bool g_simularFallo = false;
}

void CPerfilJugador::SimularFallo(bool fallar) {
    g_simularFallo = fallar;
}

int32_t CPerfilJugador::Vincular(const char* nombre, CConfiguracion* configuracion,
                                 bool progreso) {
    if (g_simularFallo) {
        return 1;
    }
    std::snprintf(nombre_, sizeof(nombre_), "%s", nombre != nullptr ? nombre : "");
    configuracion_ = configuracion;
    vinculado_ = true;
    progreso_ = progreso;
    return 0;
}

void CPerfilJugador::Reiniciar() {
    nombre_[0] = '\0';
    configuracion_ = nullptr;
    vinculado_ = false;
    progreso_ = false;
}

int32_t CPerfilJugador::Cargar() {
    return 1;
}

int32_t CPerfilJugador::Guardar() {
    return vinculado_ ? 0 : 1;
}

int32_t CPerfilJugador::BuscarPorNombreJugador(const char16_t* /*nombreJugador*/,
                                               CConfiguracion* /*configuracion*/,
                                               bool /*progreso*/) {
    return 1;
}

int32_t CPerfilJugador::RecargarCPUMultijugador() {
    return 1;
}

CPerfilJugador* DarPerfilJugador() {
    static CPerfilJugador perfil;
    return &perfil;
}
