// The shell's operations for the option menus and the file browsers: the profile save, the
// running sound and its devices, the special-keys lock, the detected graphics words and the
// running game's requests.
#include <algorithm>
#include <cstring>

#include "app/Aplicacion.h"
#include "app/GestorSonidosJuego.h"
#include "app/ModoAplicacion.h"
#include "app/ModoAplicacionJuego.h"
#include "app/PerfilJugador.h"
#include "app/ServiciosShellAplicacion.h"
#include "engine3d/scenery/EscenarioVisual.h"
#include "frontend/Configuracion.h"
#include "frontend/MenuOpcionesVideo.h"
#include "sound/SoundDeviceEnum.h"
#include "sound/TeclasEspeciales.h"
#include "world/Mundo.h"

int32_t CServiciosShellAplicacion::GuardarPerfil() {
    return ::GuardarPerfil();
}

bool CServiciosShellAplicacion::SonidoIniciado() const {
    const CGestorSonidosJuego* sonidos = DarGestorSonidosJuego();
    return sonidos != nullptr && sonidos->EstaIniciado();
}

void CServiciosShellAplicacion::AplicarOpcionesSonido() {
    ::AplicarOpcionesSonido(*DarConfiguracion());
}

int32_t CServiciosShellAplicacion::ListarDispositivosSonido(
    std::vector<TDispositivoSonido>* lista) {
    lista->clear();
    CSoundDeviceEnum* enumeracion = CreateSoundDeviceEnum();
    if (enumeracion == nullptr || enumeracion->Init() != 0) {
        DestroySoundDeviceEnum(enumeracion);
        return 1;
    }
    for (int32_t i = 0; i < enumeracion->GetNumDevices(); i++) {
        const TSoundDeviceInfo* info = enumeracion->GetSoundDeviceInfo(i);
        const char* descripcion = info->descripcion;
        TDispositivoSonido dispositivo;
        dispositivo.nombre.assign(descripcion, descripcion + std::strlen(descripcion) + 1);
        dispositivo.id = info->id;
        lista->push_back(std::move(dispositivo));
    }
    DestroySoundDeviceEnum(enumeracion);
    return 0;
}

void CServiciosShellAplicacion::ProtegerTeclasEspeciales(bool proteger) {
    proteger ? ProtegeTeclasEspeciales() : DesprotegeTeclasEspeciales();
}

uint32_t CServiciosShellAplicacion::DarOpcionesGraficasDetectadas() const {
    return DarFlagsGraficos();
}

uint32_t CServiciosShellAplicacion::DarFlagsD3DDetectados() const {
    return DarFlagsInicioD3D();
}

bool CServiciosShellAplicacion::HayJuego() const {
    return DarModoJuego() != nullptr;
}

void CServiciosShellAplicacion::PonerPeticionJuego(int32_t tipo, const char* fichero,
                                                   int32_t valor) {
    if (CModoAplicacionJuego* juego = DarModoJuego()) {
        static_cast<void>(juego->PonerPeticion(tipo, fichero != nullptr ? fichero : "", valor));
    }
}

void CServiciosShellAplicacion::AplicarFlagsMotor(uint32_t cambiados) {
    // The world copies the engine flags onto the display every step; only the scenery's objects
    // must be rebuilt for a new alpha test, and its ripple and river textures for another water
    // quality.
    const CModoAplicacionJuego* juego = DarModoJuego();
    const CMundo* mundo = juego != nullptr ? juego->DarMundo() : nullptr;
    auto* escenario =
        mundo != nullptr ? dynamic_cast<CEscenarioVisual*>(mundo->DarEscenarioVisual()) : nullptr;
    if (escenario == nullptr) {
        return;
    }
    if ((cambiados & CMenuOpcionesVideo::kMotorAlfaTest) != 0) {
        escenario->AplicarAlfaTest();
    }
    if ((cambiados & CMenuOpcionesVideo::kMotorAguaAltaCalidad) != 0) {
        const uint32_t flags = DarConfiguracion()->FLAGS_ENGINE;
        const bool alta = (flags & CMenuOpcionesVideo::kMotorAguaAltaCalidad) != 0;
        // A river file gone since the load keeps its textures; the game goes on either way.
        static_cast<void>(escenario->CambiarCalidadAgua(alta));
    }
}

void CServiciosShellAplicacion::PedirCargarPartida(const char* ruta) {
    ::PedirCargarPartida(ruta);
}

void CServiciosShellAplicacion::PedirReproducirSecuencia(const char* ruta) {
    ::PedirReproducirSecuencia(ruta);
}

void CServiciosShellAplicacion::PedirReproducirSecuenciaAlt(const char* ruta) {
    ::PedirReproducirSecuenciaAlt(ruta);
}
