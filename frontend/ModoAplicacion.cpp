/*
 * Default behaviour of an application mode: an active flag, message pumping and two bound
 * settings, with the steps and drawing left empty for derived modes.
 */
#include "frontend/ModoAplicacion.h"

#include "platform/Window.h"

CModoAplicacion::~CModoAplicacion() {
    // Derived parts are already destroyed here, so an overriding End is not reached; a derived
    // mode must release its own things in its own destructor.
    CModoAplicacion::End();
}

int32_t CModoAplicacion::Init(int32_t /*argumento*/) {
    End();
    activo_ = true;
    return 0;
}

bool CModoAplicacion::End() {
    const bool estabaActivo = activo_;
    activo_ = false;
    return estabaActivo;
}

bool CModoAplicacion::Actualizar(uint32_t /*tiempo*/) {
    return true;
}

void CModoAplicacion::ActualizarTick(uint32_t /*tiempo*/) {}

void CModoAplicacion::Interpolar(float /*fraccion*/) {}

void CModoAplicacion::InterpolarTick(float /*fraccion*/) {}

void CModoAplicacion::Render() {}

bool CModoAplicacion::ProcesarMensajes() {
    return plat::PumpMessages();
}

bool CModoAplicacion::PeticionCerrar() {
    return teclasProtegidas_ == nullptr || !*teclasProtegidas_;
}

void CModoAplicacion::DescartarRetraso(uint32_t* relojPasos, const uint32_t* ahora) {
    *relojPasos = *ahora;
}

CGestorSuperficies* CModoAplicacion::DarGestorSuperficies() {
    return nullptr;
}

void CModoAplicacion::AvisoCarga() {}

void CModoAplicacion::ReiniciarIndicadorPerfil(int32_t /*valor*/) {
    if (indicadorPerfil_ != nullptr) {
        *indicadorPerfil_ = false;
    }
}

// Only the pointers are kept: later changes of the settings are seen at once, and both must
// outlive their use by the mode.
void CModoAplicacion::VincularAjustes(const bool* teclasProtegidas, bool* indicadorPerfil) {
    teclasProtegidas_ = teclasProtegidas;
    indicadorPerfil_ = indicadorPerfil;
}
