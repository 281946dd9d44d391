/*
 * Plays one mission at a time on a world that lives as long as the object. Cargar clears the
 * previous mission, reads definitions and then the mission, and sets cargada last, so Actualizar
 * does nothing until the world has started.
 */
#include "app/PartidaMision.h"

#include <cstdio>

#include "base/Mensajes.h"
#include "defs/DefFormacion.h"
#include "defs/Definiciones.h"
#include "defs/FicheroDefiniciones.h"
#include "world/Mundo.h"

namespace {

void AvisarFallo(const char* mision) {
    char texto[512];
    std::snprintf(texto, sizeof texto, "No he podido cargar la misi\xF3n %s!!!!", mision);
    MostrarMensaje(texto, "Error", kMensajeAviso);
}

}  // namespace

CPartidaMision::CPartidaMision() : mundo(std::make_unique<CMundo>()) {
    mundo->PonerConfiguracion(this);
}

CPartidaMision::~CPartidaMision() {
    Cerrar();
}

int CPartidaMision::Cargar(const char* mision, int32_t nuevaDificultad, uint32_t nuevosFlags) {
    Cerrar();
    dificultad = nuevaDificultad;
    flagsEngine = nuevosFlags;
    // The || stops at the first failure, so no mission is read without its definitions.
    if (CargarDefinicionesJuego() != 0 || mundo->CargarMision(mision, this) != 0) {
        Cerrar();
        AvisarFallo(mision);
        return 1;
    }
    static_cast<void>(mundo->Iniciar());
    cargada = true;
    return 0;
}

void CPartidaMision::Actualizar() {
    if (cargada) {
        mundo->Actualizar();
    }
}

void CPartidaMision::Cerrar() {
    // The world closes first, while the definitions it was loaded with still exist.
    mundo->Cerrar();
    cargada = false;
    LiberarDefiniciones();
    LiberarFormaciones();
}
