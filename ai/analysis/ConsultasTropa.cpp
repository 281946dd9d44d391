/*
 * Answers questions about troops, and about the structures and units tied to them, by reading
 * their behaviour, control, brain, movement and type definition. The queries build on one another:
 * small accessors turn a missing troop or component into a neutral answer such as false, 0 or -1,
 * so the tests above them need few checks of their own. Opponents are held as ids, which the
 * lookup functions resolve through the world's entity table at each call, so an id that finds
 * nothing simply drops out of the answer.
 */
#include "ai/analysis/ConsultasTropa.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "ai/strategies/CerebroIA.h"
#include "base/Geometria.h"
#include "base/IteradorLinea.h"
#include "base/Trigonometria.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/actions/Accion.h"
#include "combat/actions/AccionEntrarEstructura.h"
#include "defs/DefArma.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/Definiciones.h"
#include "defs/DefUnidad.h"
#include "defs/TiposTropa.h"
#include "map/Fortaleza.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/CerebroTropa.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The start of DarRadioTropa's extremes, and its answer for a troop with nothing to measure.
constexpr float kSinExtension = 3.4028235e38f;
// How far SeSolapanTropas pushes each formation corner away from the centre.
constexpr float kMargenEsquinas = 0.3f;
// TropaSeAcercaA: a destination this close (squared) is no way to walk, an entity this close no
// direction to walk in.
constexpr float kDestinoCercano2 = 0.0625f;
// The square of 0.01, against the square of 0.25 for the destination above.
constexpr float kEnteEncima2 = 0.0001f;
constexpr float kAnguloRecto = 1.5707963f;
// A route waypoint lies on a point within this squared distance.
constexpr float kPuntoRuta2 = 0.0001f;
// The height of a wall cell whose section is not found.
constexpr float kAlturaMurallaSinSeccion = 3.0f;
// The soldier behaviour flag of a soldier that shoots.
constexpr uint32_t kUnidadDisparando = 0x10;

// The number of live troops of the troop's attacker list that pass the test, the walk stopping
// at the first one when asked.
template <class F>
int32_t ContarAtacantesVivos(const CTropa* tropa, CMundo* mundo, bool soloPrimero, F prueba) {
    CComportamientoTropa* comportamiento = tropa ? tropa->DarComportamiento() : nullptr;
    int32_t cuenta = 0;
    for (int32_t i = 0; comportamiento && i < comportamiento->DarNumAtacantes(); ++i) {
        // An id that no longer leads to a troop is passed over, so the count can be lower than the
        // length of the attacker list.
        const CTropa* atacante = BuscarTropaViva(mundo, comportamiento->DarAtacante(i));
        if (atacante && prueba(*atacante)) {
            cuenta++;
            if (soloPrimero) {
                break;
            }
        }
    }
    return cuenta;
}

CComportamientoTropa* Comportamiento(const CTropa* tropa) {
    return tropa ? tropa->DarComportamiento() : nullptr;
}

// A troop without behaviour reads as having no flag set, so the flag tests built on this answer
// false for it.
uint32_t FlagsComportamiento(const CTropa* tropa) {
    const CComportamientoTropa* comportamiento = Comportamiento(tropa);
    return comportamiento ? comportamiento->DarFlags() : 0;
}

float Distancia2(const TVector2D& a, const TVector2D& b) {
    return a.Diferencia(b).ModuloCuadrado();
}

// The unit vector along v; (0, 0) for a vector too short to have a direction.
TVector2D Normalizar(const TVector2D& v) {
    const float modulo = v.Modulo();
    return modulo < 1e-6f ? TVector2D() : v.Escalar(1.0f / modulo);
}

// A troop whose brain knows the AI's troop type groups is in the named one.
bool EnGrupo(const CTropa* tropa, const CCerebroIA* cerebro, const char* grupo) {
    // Without a brain, or with one that has no type table, every group test is false, whatever the
    // troop is.
    const CDefTipoTropa* tipos = cerebro ? cerebro->DarDefTipoTropa() : nullptr;
    return tropa && tipos && tipos->TropaEnGrupo(tropa, grupo);
}

// Some soldier of the troop is shooting now.
bool AlgunaUnidadDisparando(const CTropa& tropa) {
    for (const auto* nodo = tropa.DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CComportamientoUnidad* comportamiento = nodo->elemento->DarComportamiento();
        if (comportamiento && (comportamiento->DarFlags() & kUnidadDisparando) != 0) {
            return true;
        }
    }
    return false;
}

// The four corners of the troop's formation rectangle, each pushed the margin further from
// their centre, turning clockwise as the separating-edge test takes them (the corners run the
// other way round for some headings and row layouts).
void EsquinasConMargen(const CTropa& tropa, TVector2D esquinas[4]) {
    tropa.DarEsquinas(&esquinas[0], &esquinas[1], &esquinas[2], &esquinas[3]);
    const TVector2D centro =
        esquinas[0].Sumar(esquinas[1]).Sumar(esquinas[2]).Sumar(esquinas[3]).Escalar(0.25f);
    for (int i = 0; i < 4; ++i) {
        // The push runs along the line from the centre to the corner, so a square formation grows
        // by about 0.21 on each side, not 0.3. A corner lying on the centre stays where it is.
        const TVector2D hacia = Normalizar(esquinas[i].Diferencia(centro));
        esquinas[i] = esquinas[i].Sumar(hacia.Escalar(kMargenEsquinas));
    }
    // The sum of the cross products of neighbouring corners is twice the signed area, so its sign
    // tells which way the corners turn. Swapping corners 1 and 3 reverses the turn and keeps the
    // outline: 0, 1, 2, 3 becomes 0, 3, 2, 1.
    float area = 0.0f;
    for (int i = 0; i < 4; ++i) {
        area += esquinas[i].ProductoCruzado(esquinas[(i + 1) % 4]);
    }
    if (area > 0.0f) {
        std::swap(esquinas[1], esquinas[3]);
    }
}

// A box is its lowest x, its lowest z, its width and its depth. The comparisons are strict, so
// boxes that merely share an edge do not overlap.
bool CajasSeSolapan(const CTropa& a, const CTropa& b) {
    float ca[4];
    float cb[4];
    a.DarCajaLimite(ca);
    b.DarCajaLimite(cb);
    return ca[0] < cb[0] + cb[2] && cb[0] < ca[0] + ca[2] && ca[1] < cb[1] + cb[3] &&
           cb[1] < ca[1] + ca[3];
}

// The extremes of a set of points in the troop's own frame.
struct TExtremos {
    // The limits start inverted, so the first point added sets all four of them.
    float minX = kSinExtension;
    float maxX = -kSinExtension;
    float minZ = kSinExtension;
    float maxZ = -kSinExtension;

    void Anyadir(const TVector2D& p) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z);
        maxZ = std::max(maxZ, p.z);
    }
    // The largest distance from the troop's origin along either axis, which is half the side of a
    // square and not the radius of a circle: a single point at (3, 3) gives 3, not 4.24.
    float Mayor() const {
        return std::max({std::fabs(minX), std::fabs(maxX), std::fabs(minZ), std::fabs(maxZ)});
    }
};

// The machine's obstacle corners, brought into the troop's frame.
void AnyadirEsquinasMaquina(const CTropa& tropa, TExtremos* extremos) {
    const CObstaculo* obstaculo = tropa.DarObstaculoMaquina();
    if (!obstaculo) {
        return;
    }
    TVector2D esquinas[4];
    obstaculo->DarEsquinas(esquinas);
    // Turning by minus the troop's angle undoes its heading, which puts the corners in the same
    // frame as the formation offsets they are measured with.
    const float c = Coseno(-tropa.DarAngulo());
    const float s = Seno(-tropa.DarAngulo());
    for (const TVector2D& esquina : esquinas) {
        const TVector2D d = esquina.Diferencia(tropa.DarPosicion2D());
        extremos->Anyadir(CrearVector2D(d.x * c - d.z * s, d.x * s + d.z * c));
    }
}

// Where the troop's projectiles leave from when it shoots at the point: its position raised by
// the type's launch offset, whose ground part turns towards the target.
TVector3 PuntoLanzamiento(const CTropa& tropa, const TDefUnidad& tipo, const TVector3& destino) {
    TVector3 lanzamiento = tropa.DarPosicion3D();
    const float* desplazamiento = tipo.posicionProyectil;
    lanzamiento.y += desplazamiento[1];
    if (desplazamiento[0] != 0.0f || desplazamiento[2] != 0.0f) {
        // The angle is taken from the troop's own position, before the ground part is added. With
        // a ground part of (1, 0) and a target straight along +z, the launch point moves one unit
        // towards +z.
        const float a = ArcoTangente2(destino.z - lanzamiento.z, destino.x - lanzamiento.x);
        const float c = Coseno(a);
        const float s = Seno(a);
        lanzamiento.x += desplazamiento[0] * c - desplazamiento[2] * s;
        lanzamiento.z += desplazamiento[2] * c + desplazamiento[0] * s;
    }
    return lanzamiento;
}

TCelda CeldaEnMapa(const CMapaLogico& mapa, const TVector3& punto) {
    // A point that yields no cell starts from cell (0, 0). The map adjusts the cell in both cases,
    // and the cell's y becomes the z of the result.
    TCasilla casilla;
    if (!CasillaDePunto(CrearVector2D(punto.x, punto.z), &casilla)) {
        casilla = {};
    }
    mapa.AjustarCasilla(&casilla);
    return TCelda{casilla.x, casilla.y};
}

// Standing higher lengthens the range and standing lower shortens it: range 10 from 4 above
// reaches 14. The floor at 0 matters because callers square the result: range 2 from 5 below would
// be -3, whose square of 9 would let targets in.
float Alcance(float rango, float altura) { return std::max(0.0f, rango + altura); }

}  // namespace

// Negative ids stand for nobody and are not looked up. The entity's type is checked before the
// conversion, so the id of a structure or a unit gives null here.
CTropa* BuscarTropaViva(CMundo* mundo, int32_t id) {
    CEnte* ente = mundo && id >= 0 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente && ente->DarTipo() == TIPO_TROPA ? ente->ComoTropa() : nullptr;
}

CEstructura* BuscarEstructuraViva(CMundo* mundo, int32_t id) {
    CEnte* ente = mundo && id >= 0 ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente && ente->DarTipo() == TIPO_EA ? ente->ComoEstructura() : nullptr;
}

// A unit that belongs to no troop counts as not found, which lets callers use its troop without
// testing it.
CUnidad* BuscarUnidadViva(CMundo* mundo, int32_t idUnidad) {
    CEnte* ente = mundo && idUnidad >= 0 ? mundo->DarTablaEntes().BuscarHandle(idUnidad) : nullptr;
    CUnidad* unidad = ente && ente->DarTipo() == TIPO_UNIDAD ? ente->ComoUnidad() : nullptr;
    return unidad && unidad->DarTropa() ? unidad : nullptr;
}

CTropa* TropaDeUnidadViva(CMundo* mundo, int32_t idUnidad) {
    const CUnidad* unidad = BuscarUnidadViva(mundo, idUnidad);
    return unidad ? unidad->DarTropa() : nullptr;
}

// Takes the id of a troop or of one of its units. A unit's id leads to its troop's first unit, not
// back to the unit itself; -1 when there is no troop or the troop has no unit 0.
int32_t PrimeraUnidadDeEnte(CMundo* mundo, int32_t idEnte) {
    CEnte* ente = mundo && idEnte >= 0 ? mundo->DarTablaEntes().BuscarHandle(idEnte) : nullptr;
    CTropa* tropa = nullptr;
    if (ente && ente->DarTipo() == TIPO_TROPA) {
        tropa = ente->ComoTropa();
    } else if (ente && ente->DarTipo() == TIPO_UNIDAD) {
        tropa = ente->ComoUnidad()->DarTropa();
    }
    const CUnidad* primera = tropa ? tropa->DarUnidad(0) : nullptr;
    return primera ? primera->DarHandle() : -1;
}

// --- order state and combat state ---

bool EstaTropaQuieta(const CTropa* tropa) {
    // Quiet needs three things at once: the control's state, its substate, and a brain with no
    // destination points left. A null troop is not quiet, so a caller cannot read false as proof
    // that the troop is moving.
    if (!tropa) {
        return false;
    }
    const CControlTropa& control = tropa->DarControl();
    return control.DarEstado() == ESTADO_QUIETO && control.DarSubestado() == SUBESTADO_QUIETO &&
           NumPuntosCerebroTropa(tropa) <= 0;
}

// Free is stricter than quiet: a troop that stands still but has a target or an action in hand is
// not free.
bool EstaTropaLibre(const CTropa* tropa) {
    return EstaTropaQuieta(tropa) && !TieneObjetivoTropa(tropa) && !DarAccionTropa(tropa);
}

bool TieneObjetivoTropa(const CTropa* tropa) {
    const CComportamientoTropa* comportamiento = Comportamiento(tropa);
    return comportamiento && comportamiento->TieneObjetivo();
}

CAccion* DarAccionTropa(const CTropa* tropa) {
    return tropa ? tropa->DarControl().DarAccion() : nullptr;
}

bool RutaPlanificadaTropa(const CTropa* tropa) {
    const CCerebroTropa* cerebro = tropa ? tropa->DarCerebro() : nullptr;
    return cerebro && cerebro->DarCaminoNuevo();
}

// Asks the behaviour itself, while EstaTropaEnAtaque and EstaTropaComprometida each read one
// behaviour flag. They are separate tests, so one cannot be swapped for another.
bool EstaTropaCombatiendo(const CTropa* tropa) {
    const CComportamientoTropa* comportamiento = Comportamiento(tropa);
    return comportamiento && comportamiento->EstaAtacando(-1);
}

bool EstaTropaEnAtaque(const CTropa* tropa) {
    return (FlagsComportamiento(tropa) & FLAG_COMPORTAMIENTO_ATACANDO) != 0;
}

bool EstaTropaComprometida(const CTropa* tropa) {
    return (FlagsComportamiento(tropa) & FLAG_COMPORTAMIENTO_TRABADA) != 0;
}

int32_t DarObjetivoAtaqueTropa(const CTropa* tropa) {
    const CComportamientoTropa* comportamiento = Comportamiento(tropa);
    return comportamiento ? comportamiento->DarIdObjetivoActual() : -1;
}

// The fighting test also keeps out troops without behaviour: their target reads as -1, which would
// otherwise match an id of -1.
bool AtacaATropa(const CTropa* tropa, int32_t id) {
    return EstaTropaCombatiendo(tropa) && DarObjetivoAtaqueTropa(tropa) == id;
}

bool TieneObjetivoVivoTropa(const CTropa* tropa, CMundo* mundo) {
    if (!EstaTropaCombatiendo(tropa)) {
        return false;
    }
    // No null check is needed here, because EstaTropaCombatiendo is true only for a troop with
    // behaviour.
    const CComportamientoTropa* comportamiento = Comportamiento(tropa);
    // Either of the two target ids is enough. Both are looked up as troops, so a structure under
    // attack does not count as a live target.
    return BuscarTropaViva(mundo, comportamiento->DarIdObjetivoActual()) ||
           BuscarTropaViva(mundo, comportamiento->DarIdObjetivo());
}

// The raw length of the attacker list, including ids whose troop can no longer be found;
// TieneAtacanteVivoTropa leaves those out.
int32_t NumEnemigosContactoTropa(const CTropa* tropa) {
    const CComportamientoTropa* comportamiento = Comportamiento(tropa);
    return comportamiento ? comportamiento->DarNumAtacantes() : 0;
}

// The index goes to the behaviour as it comes, so keep it from 0 to NumEnemigosContactoTropa - 1,
// and look the id up before use, since its troop may be gone.
int32_t DarEnemigoContactoTropa(const CTropa* tropa, int32_t indice) {
    CComportamientoTropa* comportamiento = Comportamiento(tropa);
    return comportamiento ? comportamiento->DarAtacante(indice) : -1;
}

bool TieneAtacanteVivoTropa(const CTropa* tropa, CMundo* mundo) {
    return ContarAtacantesVivos(tropa, mundo, true, [](const CTropa&) { return true; }) > 0;
}

// Walks the behaviour's aggressor list, not the attacker list that TieneAtacanteVivoTropa reads,
// so the two can answer differently for the same troop.
bool EsTropaAtacada(const CTropa* tropa, CMundo* mundo) {
    CComportamientoTropa* comportamiento = Comportamiento(tropa);
    if (!comportamiento) {
        return false;
    }
    for (const auto* nodo = comportamiento->DarAgresores().DarCabeza(); nodo;
         nodo = nodo->siguiente) {
        if (BuscarTropaViva(mundo, nodo->elemento->idTropa)) {
            return true;
        }
    }
    return false;
}

bool HayAtacanteEnCombateEstructura(const CEstructura* estructura, CMundo* mundo) {
    for (const auto* nodo = estructura ? estructura->DarAtacantes().DarCabeza() : nullptr; nodo;
         nodo = nodo->siguiente) {
        // An attacker id that finds no troop gives null, which EstaTropaCombatiendo answers with
        // false, so the walk goes on to the next one.
        if (EstaTropaCombatiendo(BuscarTropaViva(mundo, nodo->elemento))) {
            return true;
        }
    }
    return false;
}

// With soloDistancia set, ranged attackers count when one of their soldiers is shooting, but
// hand-to-hand attackers still count by their attack flag. Without it, the flag decides for both.
bool HayAtacanteActivoTropa(const CTropa* tropa, bool soloDistancia) {
    CMundo* mundo = tropa ? tropa->DarMundo() : nullptr;
    return ContarAtacantesVivos(tropa, mundo, true, [&](const CTropa& atacante) {
               if (!atacante.DarComportamiento()) {
                   return false;
               }
               return soloDistancia && EsTropaDeDistancia(&atacante)
                          ? AlgunaUnidadDisparando(atacante)
                          : EstaTropaEnAtaque(&atacante);
           }) > 0;
}

// Walks the whole list, since the number is wanted. The yes-or-no queries around it use the same
// helper but stop at the first match.
int32_t NumAtacantesDistanciaTropa(const CTropa* tropa, bool soloAtacando) {
    CMundo* mundo = tropa ? tropa->DarMundo() : nullptr;
    return ContarAtacantesVivos(tropa, mundo, false, [&](const CTropa& atacante) {
        return EsTropaDeDistancia(&atacante) && (!soloAtacando || EstaTropaEnAtaque(&atacante));
    });
}

// Hand-to-hand means not ranged, so an attacker without a weapon counts here too.
bool ContactoCuerpoACuerpo(const CTropa* tropa, bool soloAtacando) {
    CMundo* mundo = tropa ? tropa->DarMundo() : nullptr;
    return ContarAtacantesVivos(tropa, mundo, true, [&](const CTropa& atacante) {
               return !EsTropaDeDistancia(&atacante) &&
                      (!soloAtacando || EstaTropaEnAtaque(&atacante));
           }) > 0;
}

// --- movement class, size and position ---

bool DarClaseMovimientoTropa(const CTropa* tropa, TClaseMovimiento* clase) {
    if (!clase) {
        return false;
    }
    *clase = TClaseMovimiento();
    if (!tropa) {
        return false;
    }
    clase->mascaraCasilla = DarMascaraCasillaTropa(tropa);
    clase->mascaraTerreno = DarMascaraTerrenoTropa(tropa);
    clase->variante = EsTropaGrande(tropa) ? 1 : 0;
    return true;
}

// The mask is 0 for a troop without movement, the same as for one that nothing holds back.
uint32_t DarMascaraCasillaTropa(const CTropa* tropa) {
    const CMovimientoTropa* movimiento = tropa ? tropa->DarMovimiento() : nullptr;
    return movimiento ? movimiento->DarMascaraCasillas() : 0;
}

uint32_t DarMascaraTerrenoTropa(const CTropa* tropa) {
    const CMovimientoTropa* movimiento = tropa ? tropa->DarMovimiento() : nullptr;
    return movimiento ? movimiento->DarMascaraTerrenos() : 0;
}

bool PuedeEntrarBosqueCerrado(const CTropa* tropa) {
    // A set bit in the terrain mask bars that terrain. A troop without movement has mask 0 and
    // therefore counts as able to enter; a null troop does not.
    return tropa && (DarMascaraTerrenoTropa(tropa) & (1u << BOSQUE_CERRADO)) == 0;
}

bool PuedeEntrarOrilla(const CTropa* tropa) {
    return tropa && (DarMascaraTerrenoTropa(tropa) & (1u << ORILLA)) == 0;
}

// Measures the formation's slots, not where the soldiers stand at the moment, and adds the
// machine's corners when there is one. Slot offsets are used as they are, while the corners first
// have to be turned into the troop's frame.
float DarRadioTropa(const CTropa* tropa) {
    if (!tropa) {
        return 0.0f;
    }
    TExtremos extremos;
    for (int32_t f = 0; f < tropa->DarNumFilas(); ++f) {
        const CFilaFormacion* fila = tropa->DarFila(f);
        for (int32_t i = 0; fila && i < fila->DarNumPosiciones(); ++i) {
            extremos.Anyadir(fila->DarDesplazamientos()[i]);
        }
    }
    AnyadirEsquinasMaquina(*tropa, &extremos);
    return extremos.Mayor();
}

bool SeSolapanTropas(const CTropa* a, const CTropa* b) {
    // The boxes come first as the cheap test: the corners are worked out only for pairs whose
    // boxes overlap.
    if (!a || !b || !CajasSeSolapan(*a, *b)) {
        return false;
    }
    // When both troops have a path, overlapping boxes are enough and the exact rectangles are not
    // compared.
    if (a->TieneCamino() && b->TieneCamino()) {
        return true;
    }
    TVector2D esquinasA[4];
    TVector2D esquinasB[4];
    EsquinasConMargen(*a, esquinasA);
    EsquinasConMargen(*b, esquinasB);
    return PoligonosSeSolapan2D(esquinasA, 4, esquinasB, 4);
}

bool PuntoEnCajaTropa(const CTropa* tropa, const TVector2D& punto) {
    if (!tropa) {
        return false;
    }
    float caja[4];
    tropa->DarCajaLimite(caja);
    // The low edges belong to the box and the high edges do not: a box from x = 2 with width 3
    // holds 2 but not 5.
    return caja[0] <= punto.x && punto.x < caja[0] + caja[2] && caja[1] <= punto.z &&
           punto.z < caja[1] + caja[3];
}

// Three sources in order of preference: the last point of the brain's list, then the movement's
// destination while it advances or turns, then the troop's own position. A standing troop thus has
// its own place as destination, at distance 0.
TVector2D DarDestinoTropa(const CTropa* tropa) {
    if (!tropa) {
        return TVector2D();
    }
    TVector2D punto;
    if (DarUltimoPuntoCerebro(tropa, &punto)) {
        return punto;
    }
    const CMovimientoTropa* movimiento = tropa->DarMovimiento();
    if (movimiento && (movimiento->DarEstado() == MOVIMIENTO_AVANZANDO ||
                       movimiento->DarEstado() == MOVIMIENTO_GIRANDO)) {
        const TVector2D destino = *movimiento->DarDestino();
        // A move that never named a destination keeps (0, 0).
        return destino.x == 0.0f && destino.z == 0.0f ? tropa->DarPosicion2D() : destino;
    }
    return tropa->DarPosicion2D();
}

// The output is written only on success, and may be null when the caller just wants to know
// whether there is a point.
bool DarUltimoPuntoCerebro(const CTropa* tropa, TVector2D* salida) {
    const int32_t numero = NumPuntosCerebroTropa(tropa);
    if (numero <= 0) {
        return false;
    }
    if (salida) {
        const TPuntoCerebro* ultimo = tropa->DarCerebro()->DarPuntoDestino(numero - 1);
        *salida = CrearVector2D(ultimo->x, ultimo->z);
    }
    return true;
}

int32_t NumPuntosCerebroTropa(const CTropa* tropa) {
    const CCerebroTropa* cerebro = tropa ? tropa->DarCerebro() : nullptr;
    return cerebro ? cerebro->DarNumDestinos() : 0;
}

// Points are added after whatever the list already holds; a caller that wants only these must
// empty it first.
void CopiarPuntosCerebroTropa(const CTropa* tropa, CLista<TVector2D>* salida) {
    if (!salida) {
        return;
    }
    for (int32_t i = 0; i < NumPuntosCerebroTropa(tropa); ++i) {
        const TPuntoCerebro* punto = tropa->DarCerebro()->DarPuntoDestino(i);
        salida->Anyadir(CrearVector2D(punto->x, punto->z));
    }
}

bool EsPuntoDeRutaPendiente(const CTropa* tropa, const TVector2D& punto) {
    const CMovimientoTropa* movimiento = tropa ? tropa->DarMovimiento() : nullptr;
    // The walk starts at the section in progress, so stops already passed do not count. Other
    // section types are ignored even when they begin at the point.
    for (const TNodoTramo* nodo = movimiento ? movimiento->DarTramoActual() : nullptr; nodo;
         nodo = nodo->siguiente) {
        const TTramoRuta& tramo = *nodo->elemento;
        if (tramo.nTipo == TRAMO_PARADA && Distancia2(tramo.vInicio, punto) < kPuntoRuta2) {
            return true;
        }
    }
    return false;
}

// The distance is squared: pass 9 for a radius of 3. A quiet troop counts as arrived wherever it
// stands.
bool EstaTropaCercaDestino(const CTropa* tropa, float distancia2) {
    return tropa && (EstaTropaQuieta(tropa) ||
                     Distancia2(tropa->DarPosicion2D(), DarDestinoTropa(tropa)) < distancia2);
}

bool TropaSeAcercaA(const CEnte* ente, const CTropa* tropa) {
    const CMovimientoTropa* movimiento = tropa ? tropa->DarMovimiento() : nullptr;
    // A troop that is quiet, or has no sections left to walk, approaches nothing, even if the
    // entity lies right in front of it.
    if (!ente || !movimiento || EstaTropaQuieta(tropa) ||
        movimiento->ContarTramosPendientes() < 1) {
        return false;
    }
    const TVector2D posicion = tropa->DarPosicion2D();
    const TVector2D haciaDestino = DarDestinoTropa(tropa).Diferencia(posicion);
    const TVector2D haciaEnte = ente->DarPosicion2D().Diferencia(posicion);
    // Both vectors need a usable length, since the angle between them means nothing when one is
    // nearly zero.
    if (haciaDestino.ModuloCuadrado() < kDestinoCercano2 ||
        haciaEnte.ModuloCuadrado() < kEnteEncima2) {
        return false;
    }
    // The final destination is compared, not the present heading. With a destination due east, an
    // entity to the north-east (45 degrees) is being approached and one to the north-west (135
    // degrees) is not; exactly 90 degrees still counts.
    const float coseno = Normalizar(haciaDestino).ProductoEscalar(Normalizar(haciaEnte));
    return ArcoCoseno(coseno) <= kAnguloRecto;
}

// --- power, weapon and range ---

int32_t PotenciaTropa(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
    if (!tipo) {
        return 0;
    }
    // A troop with a machine keeps its type's full power, whatever hit points it has left.
    if (tropa->DarIdMaquina() != -1) {
        return tipo->potenciaTropa;
    }
    // Guards the division below.
    if (tipo->vida == 0) {
        return 0;
    }
    // A large type's power times its hit points does not fit 32 bits.
    const int64_t peso = int64_t(tipo->potenciaTropa) * int64_t(tropa->DarVida()) / tipo->vida;
    // Power scales with hit points: type power 50, type hit points 100 and troop hit points 250
    // give 125. The division drops the fraction, so a weakened troop can come out at 0; a result
    // too big for the return type is held at its limit.
    return int32_t(std::clamp<int64_t>(peso, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

int32_t PotenciaTropaRef(CTropa* const* tropa) { return tropa ? PotenciaTropa(*tropa) : 0; }

// The type's bare power, with no account of the troop's hit points; PotenciaTropa gives the
// weighted one.
int32_t DarPotenciaTipoTropa(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
    return tipo ? tipo->potenciaTropa : 0;
}

bool TieneArmaTropa(const CTropa* tropa) { return tropa && tropa->DarArma(); }

bool EsTropaDeDistancia(const CTropa* tropa) {
    const TDefArma* arma = tropa ? tropa->DarArma() : nullptr;
    return arma && arma->tipo == TIPO_DISTANCIA;
}

bool TieneMaquinaTropa(const CTropa* tropa) { return tropa && tropa->DarIdMaquina() != -1; }

// A machine counts by the damage type of its weapon, so a machine troop without a weapon is
// neither this kind nor the area kind.
bool EsMaquinaDeMovimiento(const CTropa* tropa) {
    return TieneMaquinaTropa(tropa) && tropa->DarArma() &&
           tropa->DarArma()->tipoDanyo == DANYO_MOVIMIENTO;
}

bool EsMaquinaDeArea(const CTropa* tropa) {
    return TieneMaquinaTropa(tropa) && tropa->DarArma() &&
           tropa->DarArma()->tipoDanyo == DANYO_AREA;
}

float DarRangoMaxTropa(const CTropa* tropa) {
    if (!tropa) {
        return 0.0f;
    }
    // The weapon is read into a local definition here, whereas the other weapon queries test the
    // pointer the troop returns.
    TDefArma arma;
    tropa->DarArma(&arma);
    return arma.rangoMax;
}

float DarAlcanceFamiliar(const CTropa* tropa) {
    if (!tropa) {
        return 0.0f;
    }
    // The order matters: a troop whose type includes both abilities gets the range of the first,
    // and the second is not looked at.
    for (const char* nombre :
         {NombreInterno("SOLTAR_FAMILIAR_HALCON"), NombreInterno("SOLTAR_FAMILIAR_LOBO")}) {
        const TDefHabilidad* habilidad = BuscarDefHabilidad(nombre);
        if (tropa->TipoIncluyeHabilidad(habilidad)) {
            return habilidad->rangoMaximo;
        }
    }
    return 0.0f;
}

// Returns the squared distance on the ground, not the plain one; whether the entity is in range
// goes out through the pointer.
float EstaEnRangoTropa(const CTropa* tropa, const CEnte* ente, bool* enRango) {
    return EstaEnRangoTropaConAltura(tropa, ente, enRango, nullptr);
}

float EstaEnRangoTropaConAltura(const CTropa* tropa, const CEnte* ente, bool* enRango,
                                bool* enRangoPlantada) {
    bool dentro = false;
    bool dentroPlantada = false;
    float d2 = 0.0f;
    if (tropa && ente) {
        d2 = Distancia2(tropa->DarPosicion2D(), ente->DarPosicion2D());
        // Positive when the troop stands higher than the entity, which lengthens its reach.
        const float altura = tropa->DarPosicion3D().y - ente->DarPosicion3D().y;
        const float alcance = Alcance(DarRangoMaxTropa(tropa), altura);
        dentro = d2 <= alcance * alcance;
        // The planted answer equals the normal one unless the type has a planted formation with a
        // ranged weapon of its own. That weapon's range then replaces the normal one, so the
        // planted answer may also turn from true to false.
        dentroPlantada = dentro;
        // The lookup only reads the shared definition.
        auto* tipo = const_cast<TDefUnidad*>(tropa->DarDefUnidad());
        const CDefFormacion* plantada =
            tipo ? tipo->BuscarFormacionConFlags(FLAG_PLANTADA) : nullptr;
        if (plantada && plantada->armaDistancia) {
            const float alcancePlantada = Alcance(plantada->armaDistancia->rangoMax, altura);
            dentroPlantada = d2 <= alcancePlantada * alcancePlantada;
        }
    }
    // With a null troop or entity both answers go out as false and the distance is 0, so a 0 alone
    // does not mean that the two are at the same place.
    if (enRango) {
        *enRango = dentro;
    }
    if (enRangoPlantada) {
        *enRangoPlantada = dentroPlantada;
    }
    return d2;
}

float DanyoEstimadoTropa(const CTropa* tropa, const CTropa* objetivo) {
    const TDefArma* arma = tropa ? tropa->DarArma() : nullptr;
    const TDefUnidad* tipoObjetivo = objetivo ? objetivo->DarDefUnidad() : nullptr;
    if (!arma || !tipoObjetivo || tipoObjetivo->vida == 0) {
        return 0.0f;
    }
    // The target's values act as percentages of each kind of damage. With 20 melee damage, a value
    // of 50, nothing else and 40 hit points for the target's type, the sum is 1000, the damage 10
    // and the result 0.25.
    TExtensionEnte defensa;
    objetivo->DarExtension(&defensa);
    const TDanyo& danyo = arma->danyo;
    // Fire burns on its own and is left out of a hit's worth.
    const int64_t suma = int64_t(danyo.melee) * defensa.valores[0] +
                         int64_t(danyo.proyectil) * defensa.valores[1] +
                         int64_t(danyo.golpe) * defensa.valores[3] +
                         int64_t(danyo.edificio) * defensa.valores[4];
    return float(suma) * 0.01f / float(tipoObjetivo->vida);
}

bool MurallaBloqueaDisparo(const CTropa* tropa, const CEnte* objetivo, CMapaLogico* mapa) {
    const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
    // Without wall sections in any fortress the line of cells need not be walked at all.
    if (!tipo || !objetivo || !mapa || !HayMurallas(mapa)) {
        return false;
    }
    const TVector3 destino = objetivo->DarPosicion3D();
    const TVector3 lanzamiento = PuntoLanzamiento(*tropa, *tipo, destino);
    const TVector2D suelo = CrearVector2D(lanzamiento.x, lanzamiento.z);
    const float dy = destino.y - lanzamiento.y;
    // The length in space, height difference included; the arc below scales with it.
    const float longitud =
        std::sqrt(Distancia2(suelo, CrearVector2D(destino.x, destino.z)) + dy * dy);
    // A target at the launch point leaves no way for a wall to stand in.
    if (longitud <= 0.0f) {
        return false;
    }
    CIteradorLinea linea;
    (void)linea.Init(CeldaEnMapa(*mapa, lanzamiento), CeldaEnMapa(*mapa, destino));
    TCelda celda;
    linea.Primero(&celda);
    do {
        // In a do-while, continue jumps to the condition, so the line still moves on to its next
        // cell.
        if (mapa->DarTerreno(celda.x, celda.z) != MURALLA) {
            continue;
        }
        // How far along the shot the cell lies: its distance on the ground from the launch point,
        // divided by the length of the shot.
        const float t =
            std::sqrt(Distancia2(suelo, CrearVector2D(float(celda.x), float(celda.z)))) /
            longitud;
        // The straight line from launch to target plus an arc that is highest halfway. For a level
        // shot of length 20 from height 1.5 with alturaProyectil 0.5, the arc adds 5 at t = 0.5,
        // giving 6.5, but just 0.95 at t = 0.05, giving 2.45, so a wall of height 3 stops it only
        // near the ends.
        const float alturaTiro =
            lanzamiento.y + t * dy + 2.0f * longitud * tipo->alturaProyectil * t * (1.0f - t);
        const CMuralla* seccion = mapa->DarMurallaEnCasilla(TCasilla{celda.x, celda.z});
        // A shot exactly at the wall's height is stopped too, and one blocking cell settles the
        // answer.
        if (alturaTiro <= (seccion ? seccion->alturaPaseo : kAlturaMurallaSinSeccion)) {
            return true;
        }
    } while (linea.Siguiente(&celda));
    return false;
}

// The speed of the type's standard formation, not of the one the troop is in now.
float DarVelocidadTropa(const CTropa* tropa) {
    const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
    return tipo && tipo->formacionEstandar ? tipo->formacionEstandar->velocidad : 0.0f;
}

// --- type tests ---

bool EsTropaCenturion(const CTropa* tropa, const CCerebroIA* cerebro) {
    // A troop with a centurion attached passes even without a brain; the group test needs the
    // brain's type table.
    return tropa && (tropa->DarIdCenturion() != -1 || EnGrupo(tropa, cerebro, "CENTURION"));
}

bool EsTropaMedico(const CTropa* tropa, const CCerebroIA* cerebro) {
    return EnGrupo(tropa, cerebro, "MEDICO");
}

bool EsTropaArqueros(const CTropa* tropa, const CCerebroIA* cerebro) {
    return EnGrupo(tropa, cerebro, "ARQUEROS");
}

bool EsTropaCaballeria(const CTropa* tropa, const CCerebroIA* cerebro) {
    return EnGrupo(tropa, cerebro, "CABALLERIA");
}

bool EsTropaInfanteriaPesada(const CTropa* tropa, const CCerebroIA* /*cerebro*/) {
    const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
    // Compares the type's own text instead of a group, so the brain is not used and may be null.
    return tipo && std::strcmp(tipo->tipo, "INFANTERIA_PESADA") == 0;
}

bool EsTropaLigera(const CTropa* tropa, const CCerebroIA* cerebro) {
    return EnGrupo(tropa, cerebro, "LIGERAS");
}

bool EsTropaMeleeNoBosque(const CTropa* tropa, const CCerebroIA* cerebro) {
    return EnGrupo(tropa, cerebro, "MELEE_NOBOSQUE");
}

bool EsTropaPiquero(const CTropa* tropa, const CCerebroIA* cerebro) {
    return EnGrupo(tropa, cerebro, "PIQUERO");
}

bool EsTropaExplorador(const CTropa* tropa, const CCerebroIA* cerebro) {
    return EnGrupo(tropa, cerebro, "EXPLORADOR");
}

bool HayCenturionEnLista(const CLista<CTropa*>* tropas, const CCerebroIA* cerebro) {
    for (const auto* nodo = tropas ? tropas->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (EsTropaCenturion(nodo->elemento, cerebro)) {
            return true;
        }
    }
    return false;
}

// Takes the type table directly, for callers without a brain at hand. Null entries in the list are
// skipped.
bool HayTropaDeGrupoEnLista(const CLista<CTropa*>* tropas, const CDefTipoTropa* tipos,
                            const char* grupo) {
    if (!tipos || !grupo) {
        return false;
    }
    for (const auto* nodo = tropas ? tropas->DarCabeza() : nullptr; nodo; nodo = nodo->siguiente) {
        if (nodo->elemento && tipos->TropaEnGrupo(nodo->elemento, grupo)) {
            return true;
        }
    }
    return false;
}

// --- structures and carriers ---

CEstructura* DarEstructuraDeTropa(const CTropa* tropa, CMundo* mundo, uint32_t flags) {
    if (!tropa || !mundo || flags == 0) {
        return nullptr;
    }
    // The assigned structure comes first. When its id finds no live structure, the search goes on
    // with the other relations asked for.
    if ((flags & RELACION_ESTRUCTURA_ASIGNADA) != 0) {
        if (CEstructura* asignada = BuscarEstructuraViva(mundo, tropa->DarEstructuraAsignada())) {
            return asignada;
        }
    }
    if ((flags & (RELACION_ESTRUCTURA_OTRA | RELACION_ESTRUCTURA_SEGUNDA |
                  RELACION_ESTRUCTURA_PRIMERA)) == 0) {
        return nullptr;
    }
    if (CEstructura* estructura = DarEstructuraContenedor(tropa)) {
        const COcupacion* ocupacion = tropa->DarOcupacionObjetivo();
        const int32_t id = tropa->DarHandle();
        // The troop's place in the occupation names its relation: place 0 is the first, place 1
        // the second, any other is the rest.
        const uint32_t relacion = id == CComportamientoTropa::DarTropaContenida(ocupacion, 0)
                                      ? RELACION_ESTRUCTURA_PRIMERA
                                  : id == CComportamientoTropa::DarTropaContenida(ocupacion, 1)
                                      ? RELACION_ESTRUCTURA_SEGUNDA
                                      : RELACION_ESTRUCTURA_OTRA;
        // A troop inside a structure is settled here. If its relation was not asked for, the
        // answer is null and its action is not looked at.
        return (flags & relacion) != 0 ? estructura : nullptr;
    }
    // A troop still on its way into a structure counts under the second relation alone.
    if ((flags & RELACION_ESTRUCTURA_SEGUNDA) == 0) {
        return nullptr;
    }
    // Both the class and the action type are tested: the cast gives null for another class or for
    // no action, and the type must be the plain entering one.
    const auto* entrar = dynamic_cast<const CAccionEntrarEstructura*>(DarAccionTropa(tropa));
    return entrar && entrar->DarTipo() == kAccionEntrar
               ? BuscarEstructuraViva(mundo, entrar->DarIdEstructura())
               : nullptr;
}

// True for any container, even one that no structure owns; TieneEstructuraContenedor asks for the
// structure as well.
bool TieneContenedorObjetivo(const CTropa* tropa) {
    return tropa && tropa->DarContenedorObjetivo();
}

bool TieneEstructuraContenedor(const CTropa* tropa) {
    return DarEstructuraContenedor(tropa) != nullptr;
}

CEstructura* DarEstructuraContenedor(const CTropa* tropa) {
    const COcupacion* ocupacion = tropa ? tropa->DarContenedorObjetivo() : nullptr;
    return ocupacion ? ocupacion->DarDuenyaEstructura() : nullptr;
}

bool ConsultarOcupacionTropa(const CTropa* tropa) {
    const COcupacion* ocupacion = tropa ? tropa->DarOcupacionObjetivo() : nullptr;
    // The type test has to come first, because the static cast does not check that the occupation
    // really is an assault tower's.
    return ocupacion && ocupacion->DarTipo() == OCUPACION_TORRE_ASALTO &&
           static_cast<const COcupacionTorreAsalto*>(ocupacion)->DarEstado() == 1;
}

bool EstaEnAccionDeEntrada(const CTropa* tropa) {
    const int32_t tipo = tropa ? tropa->DarControl().DarTipoAccion() : -1;
    return tipo == kAccionAsaltar || tipo == kAccionAcoplarMuralla;
}

bool VaEnTorreAsaltoTropa(const CTropa* tropa) {
    if (!tropa) {
        return false;
    }
    // Inside a container, its type alone decides. The action of joining a machine counts only for
    // a troop that is in none.
    if (const COcupacion* ocupacion = tropa->DarContenedorObjetivo()) {
        return ocupacion->DarTipo() == OCUPACION_TORRE_ASALTO;
    }
    return tropa->DarControl().DarTipoAccion() == kAccionUnirMaquina;
}

// Some fortress has at least one wall section. The map is used without a test, so callers must
// check it first, as MurallaBloqueaDisparo does.
bool HayMurallas(CMapaLogico* mapa) {
    const CVectorDinamico<CFortaleza*>& fortalezas = mapa->DarFortalezas();
    for (int f = 0; f < fortalezas.DarNumElementos(); ++f) {
        if (fortalezas[f]->murallas.DarNumElementos() > 0) {
            return true;
        }
    }
    return false;
}
