/*
 * Runs a skirmish in which each troop looks for its own enemies and picks its own cell, instead of
 * the group taking a formation. Update counts down to a full pass and calls Pasada, which sorts
 * the live troops into engaged and not engaged and hands the free ones to Atender. Atender gathers
 * the enemies, notes that one was found and moves the troop if a better cell is far enough away.
 * The pass results feed the ending test and the engaged percentage, and are saved with the
 * countdown.
 */
#include "ai/groups/AccionEscaramuza.h"

#include <vector>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/groups/Batallon.h"
#include "base/Archivo.h"
#include "movement/MovimientoTropa.h"
#include "troops/Tropa.h"

namespace {

// Steps between full passes.
constexpr int32_t kPasosEntrePasadas = 15;
// Steps without an enemy after which the skirmish is over.
constexpr int32_t kTicksSinEnemigoFin = 76;
// The window of the best-cell search, in cells.
constexpr int32_t kVentanaMejorCasilla = 20;
// A troop closer than this (squared) to its best cell is engaged where it stands.
constexpr float kDistancia2EnCasilla = 1.0f;
// A moving troop whose destination lies within this (squared) of its best cell keeps going.
constexpr float kDistancia2Reordenar = 9.0f;
// The move options of a skirmishing troop.
constexpr uint32_t kOpcionesMover = 17;

// Drops null, which covers an attacker id that no longer gives a live troop, and keeps an enemy
// that is both seen and attacking from being listed twice.
void AnyadirSinRepetir(CLista<CTropa*>* lista, CTropa* tropa) {
    if (tropa && !lista->Buscar(tropa)) {
        (void)lista->Anyadir(tropa);
    }
}

}  // namespace

int CAccionBatallonEscaramuza::Init(CBatallon* nuevoBatallon, CMundo* nuevoMundo,
                                    CCivilizacion* nuevaCivilizacion) {
    const int resultado = CAccionBatallon::Init(nuevoBatallon, nuevoMundo, nuevaCivilizacion);
    // Starting at 1 makes the very first Update a full pass.
    cuentaAtras = 1;
    ticksSinEnemigo = 0;
    enemigoVisto = 0;
    enganchadas = 0;
    contadas = 0;
    return resultado;
}

// Has to run after Init, which resets the attitude. With this value ComprobarCombate leaves the
// movement controller unstepped, so it does not pull the troops into group combat.
void CAccionBatallonEscaramuza::Start() { actitud = E_ACTITUD_INAPELABLE; }

// Does not call the base Update, so the base tick count, last positions and running control do not
// advance during a skirmish.
void CAccionBatallonEscaramuza::Update() {
    if (enemigoVisto == 0) {
        ++ticksSinEnemigo;
    }
    // The test reads the value before the decrement. From 1 the pass is full and the count goes
    // back to 15; the next 14 steps bring it down to 1, so full passes fall on steps 1, 16, 31 and
    // so on.
    const bool completa = cuentaAtras-- == 1;
    if (completa) {
        cuentaAtras = kPasosEntrePasadas;
    }
    Pasada(completa);
}

void CAccionBatallonEscaramuza::Pasada(bool completa) {
    enemigoVisto = 0;
    enganchadas = 0;
    contadas = 0;
    for (const auto* nodo = batallon ? batallon->DarMiembros().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        CTropa* tropa = DarTropa(nodo->elemento);
        if (!tropa) {
            continue;
        }
        ++contadas;
        // A committed troop counts as engaged and gets no new orders. Among the others, a moving
        // troop is looked at only in a full pass, while an idle one is looked at on every step, so
        // it does not wait up to 15 steps for work.
        if (EstaTropaComprometida(tropa)) {
            ++enganchadas;
        } else if (tropa->PuedeMoverse() && (completa || EstaTropaQuieta(tropa)) &&
                   Atender(tropa)) {
            ++enganchadas;
        }
    }
}

// True means the troop is already well placed. A troop that is sent elsewhere, or has no enemies,
// gives false and does not count as engaged.
bool CAccionBatallonEscaramuza::Atender(CTropa* tropa) {
    std::vector<CTropa*> vistos;
    BuscarEnemigosEnVisionTropa(tropa->DarHandle(), mundo, civilizacion, &vistos);
    std::vector<int32_t> atacantes;
    AnyadirAtacantesTropa(tropa->DarHandle(), mundo, &atacantes);
    CLista<CTropa*> enemigos;
    for (CTropa* enemigo : vistos) {
        AnyadirSinRepetir(&enemigos, enemigo);
    }
    for (int32_t id : atacantes) {
        AnyadirSinRepetir(&enemigos, BuscarTropaViva(mundo, id));
    }
    if (enemigos.DarNumElementos() == 0) {
        return false;
    }
    enemigoVisto = 1;
    // Starts from the troop's own position, so if the search leaves it unchanged the distance is
    // zero and the troop holds its ground.
    TVector2D casilla = tropa->DarPosicion2D();
    (void)BuscarMejorCasillaAlcanzable(tropa, kVentanaMejorCasilla, enemigos, &casilla);
    if (casilla.Diferencia(tropa->DarPosicion2D()).ModuloCuadrado() < kDistancia2EnCasilla) {
        return true;
    }
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    // Avoids a new order for each small shift of the best cell. With a destination of (10, 10), a
    // best cell at (12, 12) is 8 away squared and the move goes on; (13, 11) gives 10 and a new
    // order.
    if (EstaTropaQuieta(tropa) || !movimiento ||
        movimiento->DarDestino()->Diferencia(casilla).ModuloCuadrado() > kDistancia2Reordenar) {
        (void)tropa->Mover(casilla, kOpcionesMover, -1);
    }
    return false;
}

bool CAccionBatallonEscaramuza::HaTerminado() {
    // Both parts are needed: a high count does not end the skirmish if the latest pass found an
    // enemy.
    return enemigoVisto == 0 && ticksSinEnemigo >= kTicksSinEnemigoFin;
}

int32_t CAccionBatallonEscaramuza::DarPorcentajeEnganchadas() const {
    // Integer division rounds down, so 2 engaged of 3 give 66; the zero test avoids dividing when
    // no live troop was counted.
    return contadas == 0 ? 0 : enganchadas * 100 / contadas;
}

int CAccionBatallonEscaramuza::Serialize(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The base record comes first, and its error, if any, stops the fields below from being
    // handled.
    int resultado = CAccionBatallon::Serialize(archivo, contexto);
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaAtras);
    SerializarSiOk32(archivo, contexto, &resultado, &ticksSinEnemigo);
    if (resultado == 0) {
        resultado = archivo->SerializarBytes(&enemigoVisto, 1, 1);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &enganchadas);
    SerializarSiOk32(archivo, contexto, &resultado, &contadas);
    // A countdown outside its range would never bring the next pass.
    if (resultado == 0 && (cuentaAtras < 1 || cuentaAtras > kPasosEntrePasadas)) {
        resultado = 1;
    }
    return CerrarCampos(archivo, resultado);
}
