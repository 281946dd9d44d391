// What the game mode gives its recorder: the mode's own block of a saved game, the restart of the
// mission for a replay, the end of the recording, and the settings the recorder reads and writes.
#include <cstdio>

#include "app/Aplicacion.h"
#include "frontend/CatalogoMisiones.h"
#include "frontend/Configuracion.h"
#include "app/ModoAplicacionJuego.h"
#include "interface/Camara.h"
#include "interface/InterfazJuego.h"
#include "orders/Diplomacia.h"
#include "orders/GestorRedJuego.h"
#include "orders/GrabadorReproductor.h"
#include "troops/Civilizacion.h"
#include "world/Mundo.h"

int32_t CModoAplicacionJuego::SerializarModo(CArchivo* archivo,
                                             CContextoSerializacion* contexto) {
    return Serializar(archivo, contexto);
}

// The loaded world's scenery starts as a started mission's does (without it the game would be
// drawn as a world without one: the logic map's view on the plain background); the interface and
// the camera follow the loaded world's local side.
void CModoAplicacionJuego::RefrescarTrasCarga() {
    mundo->IniciarEscenarioVisual(1);
    CCivilizacion* local = DarCivilizacionLocal(0);
    if (interfaz != nullptr && local != nullptr) {
        interfaz->PonerCivilizacion(local);
    }
    flagsModo &= ~JUEGO_SIN_DIBUJAR;
}

int32_t CModoAplicacionJuego::IniciarMisionJuego() {
    return IniciarMision();
}

CGestorRedJuego* CModoAplicacionJuego::DarGestorRedJuego() {
    return gestorRed.get();
}

// A replay is watched, not played: the game manager refuses the player's orders, and the panels
// start hidden. Showing them brings back the replay controls, which live among them.
void CModoAplicacionJuego::OcultarInterfaz() {
    if (interfaz != nullptr) {
        interfaz->OcultarInterfaz(true, false, false);
    }
}

bool CModoAplicacionJuego::HaySesionRed() const {
    return DarGestorRedMulti() != nullptr;
}

void CModoAplicacionJuego::TerminarGrabacion() {
    if (grabador == nullptr) {
        return;
    }
    const bool reproducida = grabador->EstaReproduciendo();
    grabador->FinalizarGrabacion();
    if (reproducida && DarConfiguracion()->SecuenciaGrabada.empty()) {
        OlvidarResultados();
    }
}

// --- the settings the recorder reads and writes ---

const char* CModoAplicacionJuego::DarFicheroMisionPartida() const {
    return DarFicheroMision();
}

void CModoAplicacionJuego::PonerFicheroMisionPartida(const char* fichero) {
    std::snprintf(DarConfiguracion()->FASE, CConfiguracion::kLongTexto, "%s",
                  fichero != nullptr ? fichero : "");
}

bool CModoAplicacionJuego::DarJugadorSkirmish() const {
    return DarConfiguracion()->JUGADOR_SKIRMISH;
}

void CModoAplicacionJuego::PonerJugadorSkirmish(bool valor) {
    DarConfiguracion()->JUGADOR_SKIRMISH = valor;
}

const char16_t* CModoAplicacionJuego::DarNombreMisionCatalogo() const {
    const TMision* mision = DarConfiguracion()->MisionCampanya;
    return mision != nullptr ? mision->nombre : nullptr;
}

void CModoAplicacionJuego::PonerMisionCatalogo(const char16_t* nombre) {
    DarConfiguracion()->MisionCampanya =
        nombre != nullptr ? DarCatalogoMisiones()->BuscarMision(nombre) : nullptr;
}

int32_t CModoAplicacionJuego::DarTipoPartida() const {
    return DarConfiguracion()->TipoPartida;
}

void CModoAplicacionJuego::PonerTipoPartida(int32_t tipo) {
    DarConfiguracion()->TipoPartida = tipo;
}

int32_t CModoAplicacionJuego::DarNumJugadoresPartida() const {
    return DarConfiguracion()->numJugadoresPartida;
}

const TJugadorPartida* CModoAplicacionJuego::DarJugadoresPartida() const {
    return DarConfiguracion()->jugadoresPartida;
}

void CModoAplicacionJuego::PonerJugadoresPartida(TJugadorPartida* jugadores, int32_t cuenta) {
    CConfiguracion* configuracion = DarConfiguracion();
    configuracion->LiberarJugadoresPartida();
    configuracion->jugadoresPartida = jugadores;
    configuracion->numJugadoresPartida = jugadores != nullptr ? cuenta : 0;
}

int32_t CModoAplicacionJuego::DarNumEstadisticas() const {
    return int32_t(DarConfiguracion()->EstadisticasJugadores.size());
}

const TEstadisticaJugador* CModoAplicacionJuego::DarEstadistica(int32_t indice) const {
    const auto& estadisticas = DarConfiguracion()->EstadisticasJugadores;
    return indice >= 0 && size_t(indice) < estadisticas.size() ? &estadisticas[size_t(indice)]
                                                              : nullptr;
}

void CModoAplicacionJuego::PonerUltimaSecuencia(const uint8_t* datos, int32_t tamano) {
    auto& secuencia = DarConfiguracion()->SecuenciaGrabada;
    secuencia.assign(datos, datos != nullptr && tamano > 0 ? datos + tamano : datos);
}

int32_t CModoAplicacionJuego::DarTamanoUltimaSecuencia() const {
    return int32_t(DarConfiguracion()->SecuenciaGrabada.size());
}

void CModoAplicacionJuego::PonerRutaPerfil(TRutaPerfil ruta, const char* valor) {
    CConfiguracion* configuracion = DarConfiguracion();
    char* campos[] = {configuracion->SAVE_GAME, configuracion->LOAD_GAME,
                      configuracion->SAVE_SEQUENCE, configuracion->LOAD_SEQUENCE};
    if (ruta >= RUTA_GUARDAR_PARTIDA && ruta <= RUTA_CARGAR_SECUENCIA) {
        std::snprintf(campos[ruta], CConfiguracion::kLongTexto, "%s", valor != nullptr ? valor : "");
    }
}

int32_t CModoAplicacionJuego::GuardarPerfil() {
    return ::GuardarPerfil();
}
