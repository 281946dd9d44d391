/*
 * Runs a structure tied to one fortress and one wall section. A hit goes through CEstructura
 * first, and the one that brings the roof down goes on to AplastarSoldados, which strikes the
 * soldiers whose movement is on that same section. The two links, fortaleza and murallaPuerta,
 * decide hostility, the section id reported and who is crushed, so they must be in place before
 * those answers count; the longer Init sets them and Serializar carries them through a save.
 */
#include "structures/Tejado.h"

#include <algorithm>
#include <limits>

#include "base/Archivo.h"
#include "combat/ComportamientoUnidad.h"
#include "map/Muralla.h"
#include "movement/Movimiento.h"
#include "structures/Puerta.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"

namespace {

// Soldiers are looked for within this radius of the roof.
constexpr float kRadioAplastados = 10.0f;
// Multiplies the hit points a soldier has left: one with 30 takes 300. The 64-bit type keeps the
// product from wrapping before it is capped.
constexpr int64_t kFactorAplastamiento = 10;
// Its fire and the black smoke of its fall, and how many effect updates the smoke lasts.
constexpr TParametrosEfecto kFuegoTejado = {{0.09f, 0.8f, 6.0f, 0.0f, 1.3f, 0.7f, 1.0f, 3.0f, 3.0f},
                                            9};
constexpr TParametrosEfecto kHumoFuegoTejado = {{0.15f, 0.07f, 0.0f, 1.7f, 1.0f, 3.0f, 3.0f}, 7};
constexpr TParametrosEfecto kHumoCaidaTejado = {{0.15f, 0.07f, 0.0f, 1.7f, 1.0f, 2.5f, 2.5f}, 7};
constexpr int32_t kDuracionHumoCaida = 150;
constexpr int32_t kEfectoHumoNegro = 4;

}  // namespace

int CTejado::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                  const char* nombre, CMundo* mundo, bool cargarModelo) {
    const int resultado =
        CEstructura::Init(posicion, angulo, nombreDefinicion, nombre, mundo, cargarModelo);
    // The kind is set before the views are refreshed. Both steps run whatever the base Init
    // answered, and its result is still the one handed back.
    PonerTipoEstructura(TEJADO);
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        ActualizarVistaJugador(jugador);
    }
    return resultado;
}

int CTejado::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                  const char* nombre, CMundo* mundo, CFortaleza* nuevaFortaleza,
                  CMuralla* muralla) {
    // Stored before the other Init runs, so the views it refreshes are made with both links
    // already there.
    fortaleza = nuevaFortaleza;
    murallaPuerta = muralla;
    return Init(posicion, angulo, nombreDefinicion, nombre, mundo, true);
}

void CTejado::DarPosicion(const CEnte*, TVector2D* punto, int* idMuralla) const {
    if (punto) {
        *punto = DarPosicion2D();
    }
    // Either output may be null when the caller wants just the other; -1 stands for no wall
    // section.
    if (idMuralla) {
        *idMuralla = murallaPuerta ? murallaPuerta->id : -1;
    }
}

bool CTejado::EsHostilPara(const CCivilizacion* civilizacion) const {
    return FortalezaHostilPara(fortaleza, civilizacion);
}

bool CTejado::RecibirDanyo(int32_t danyo, int32_t tipoDanyo, const TVector2D& punto) {
    // A fallen roof answers true, as a destroyed one does, but leaves before AplastarSoldados, so
    // later hits do not crush again.
    if (DarVida() < 1) {
        return true;
    }
    const bool destruido = CEstructura::RecibirDanyo(danyo, tipoDanyo, punto);
    if (destruido) {
        AplastarSoldados(tipoDanyo);
    }
    return destruido;
}

void CTejado::AplastarSoldados(int32_t tipoDanyo) {
    CMapaLogico* mapa = DarMapa();
    // Without its section a roof has nobody under it: soldiers off every wall have no section
    // either and must not be taken for its own.
    if (!mapa || !murallaPuerta) {
        return;
    }
    CListaEntes lista;
    // The radius is a first cut by distance; the loop then keeps the units whose movement is on
    // murallaPuerta.
    mapa->BuscarUnidadesEnRadio(DarPosicion2D(), &lista, kRadioAplastados);
    for (CIteradorLista<CEnte*> it(&lista); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento()->ComoUnidad();
        if (!unidad || unidad->DarVida() <= 0 || unidad->EsVoladora() ||
            !unidad->DarMovimientoBase() ||
            unidad->DarMovimientoBase()->DarMuralla() != murallaPuerta ||
            !unidad->DarComportamiento()) {
            continue;
        }
        // 300,000,000 hit points times ten is 3,000,000,000, past the int32_t maximum of
        // 2,147,483,647; the cap comes before the cast, which could not hold it.
        const int64_t danyo = std::min<int64_t>(kFactorAplastamiento * unidad->DarVida(),
                                                std::numeric_limits<int32_t>::max());
        unidad->DarComportamiento()->RecibirDanyo(static_cast<int32_t>(danyo), tipoDanyo, -1);
    }
    lista.Init();
}

int CTejado::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    if (resultado == 0) {
        resultado = CEstructura::Serializar(archivo, contexto);
    }
    // Both references are passed even after a failure, with resultado to tell the helpers of it.
    // Base, fortress, section is the order in the file.
    SerializarRefFortaleza(archivo, contexto, &resultado, &fortaleza, contexto->DarMundo());
    SerializarRefMuralla(archivo, contexto, &resultado, &murallaPuerta, contexto->DarMundo());
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

bool CTejado::CrearEfectoFuego() {
    if (!CEstructura::CrearEfectoFuego()) {
        return false;
    }
    // The base has made the effect by now; flame goes in its part 0 and smoke in its part 1.
    IGestorEfectos* efectos = DarGestorEfectos();
    efectos->ConfigurarEfecto(DarEfectoFuego(), 0, kFuegoTejado);
    efectos->ConfigurarEfecto(DarEfectoFuego(), 1, kHumoFuegoTejado);
    efectos->RegistrarManejador(DarEfectoFuego());
    return true;
}

void CTejado::CrearEfectoHumo() {
    IGestorEfectos* efectos = DarGestorEfectos();
    const TManejadorEfecto efecto =
        efectos ? efectos->LanzarEfectoPrioridad(kEfectoHumoNegro, DarPosicion3D(), 0,
                                                 kPrioridadEfectoCuerpo)
                : TManejadorEfecto{};
    // Id 0 means no effect, so a missing manager and a refused launch leave by the same test.
    if (efecto.id == 0) {
        return;
    }
    efectos->ConfigurarEfecto(efecto, 0, kHumoCaidaTejado);
    efectos->RegistrarManejador(efecto);
    efectos->ColocarEfecto(efecto, DarPosicion3D());
    // No member keeps this handle, so its release is left to the manager here.
    efectos->LiberarTrasActualizaciones(efecto, kDuracionHumoCaida);
}
