/*
 * Gives a battalion's troops their combat orders and holds the rules that its combat modes share.
 * A mode asks PasaCorrea whether an enemy may be taken and TerminosMelee for score terms, then
 * sends the troop through one of the Ordenar methods; a troop left without enemy goes to
 * SeguirMiembro. The orders leave a memo in the member's instruction, and some compare it with the
 * troop's destination so as not to repeat a move under way. Attackers already sent stand in the
 * slot's entes list, so one assignment changes the terms of the next. Init must come first, as it
 * binds the world that ids are looked up in.
 */
#include "ai/groups/ModoCombateGrupo.h"

#include <new>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/BusquedasPosicion.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/OrdenesIA.h"
#include "ai/groups/Batallon.h"
#include "ai/groups/ModoCombateListo.h"
#include "ai/groups/ModoCombateSimple.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/ParejaBandos.h"
#include "ai/tactics/ExploradorFamiliar.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/actions/ControlOrdenes.h"
#include "troops/ControlTropa.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/Mundo.h"

namespace {

// A destination this close (squared) to the enemy counts as heading for it already.
constexpr float kCercaDestinoAproximacion2 = 0.1f;
// A movement destination this close (squared) to the memo's point is the memo's.
constexpr float kMismoPunto2 = 0.000001f;
// A troop this close (squared) to its reference point is back.
constexpr float kEnReferencia2 = 0.1f;
// The window, in cells, a fleeing troop looks for its cell in.
constexpr int32_t kVentanaHuida = 20;

// Scores of a melee candidate.
constexpr float kTerminoMantener = 0.5f;
constexpr float kTerminoNumeros = 0.4f;
constexpr float kTerminoDefensa = 1.0f;
// More attackers than this many times the enemy's units are refused without a joint attack.
constexpr float kFactorAtacantes = 2.1f;
// Up to this many times the enemy's units the numbers still favour the attack.
constexpr int32_t kFactorNumeros = 3;
// Distances that differ by less than this give every candidate the same nearness.
constexpr float kRangoMinimo = 0.00001f;

void AnotarNinguna(TMiembroBatallon* miembro) {
    CModoCombateGrupo::Anotar(miembro, INSTRUCCION_NINGUNA, -1, TVector2D{});
}

int32_t NumUnidades(const CTropa* tropa) {
    return tropa ? tropa->DarUnidades().DarNumElementos() : 0;
}

// The pair's weight of the troop: the answer and whether it gave one.
float PesoLado(CParejaBandos* pareja, const CTropa* tropa, bool ataque, bool* encontrado) {
    *encontrado = false;
    // With no pair or no troop the answer is 0 and *encontrado stays false, which tells the caller
    // to ask the next pair. A weight of 0 that a pair really gave comes with *encontrado true and
    // must not be mixed up with this.
    if (!pareja || !tropa) {
        return 0.0f;
    }
    return ataque ? pareja->DarPesoAtacar(tropa, encontrado)
                  : pareja->DarPesoProteger(tropa, encontrado);
}

}  // namespace

// End is virtual, so on a derived mode this call frees that mode's own objects before the new
// group is bound. A derived Init therefore calls this one first and makes its arrays afterwards;
// the other way round they would be freed again here.
int CModoCombateGrupo::Init(CBatallon* nuevoGrupo, CCerebroIA* nuevoCerebro) {
    End();
    grupo = nuevoGrupo;
    cerebro = nuevoCerebro;
    civilizacion = cerebro ? cerebro->DarCivilizacion() : nullptr;
    mundo = cerebro ? cerebro->DarMundo() : nullptr;
    // A group whose brain is not bound (a script's side) still fights on its own world.
    if (grupo && !civilizacion) civilizacion = grupo->DarCivilizacion();
    if (grupo && !mundo) mundo = grupo->DarMundo();
    pasadas = 0;
    activo = true;
    return 0;
}

// The group, brain, world and pass counter keep their values; only Init replaces them.
void CModoCombateGrupo::End() {
    activo = false;
}

bool CModoCombateGrupo::Actualizar(CLista<TMiembroEntrada>* /*miembros*/,
                                   THuecoEnemigo* /*huecos*/, int32_t /*numHuecos*/,
                                   uint32_t /*flagsModo*/, bool* conOrdenes) {
    // A derived mode that works in several calls runs this once per pass, so pasadas counts passes
    // there and not calls.
    pasadas++;
    if (conOrdenes) {
        *conOrdenes = false;
    }
    return true;
}

int CModoCombateGrupo::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    // On a load the mode is started over before anything is read. Init is virtual, so a derived
    // mode has its arrays ready when its own Serializar goes on after this one. The group is
    // required, while the brain is handed to Init as it comes.
    if (!archivo->Escribiendo()) {
        CBatallon* nuevoGrupo = contexto->DarBatallon();
        if (!nuevoGrupo || Init(nuevoGrupo, contexto->DarCerebroIA()) != 0) {
            return 1;
        }
        contexto->PonerModoMovimientoGrupo(this);
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &pasadas);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

float LejaniaCandidato(float distancia, float minimo, float maximo) {
    // Distances from 10 to 30 put a candidate at 15 on (15 - 10) / (30 - 10) = 0.25. The range
    // test keeps the division away from zero when there is one candidate or all are equally far.
    return maximo - minimo < kRangoMinimo ? 0.0f : (distancia - minimo) / (maximo - minimo);
}

void CModoCombateGrupo::Anotar(TMiembroBatallon* miembro, int32_t tipo, int32_t id,
                               const TVector2D& punto) {
    // Only one older memo is kept, so two notes in a row for the same order push the one before
    // them out. The fourth field of the new instruction is reset to a zero vector.
    miembro->instruccionAnterior = miembro->instruccion;
    miembro->instruccion = TInstruccionMiembro{tipo, id, punto, TVector2D{}};
}

void CModoCombateGrupo::ApuntarAtacante(THuecoEnemigo* hueco, int32_t idTropa) {
    // Taking the id out first keeps it in the list once, so a troop assigned again to the same
    // slot is not counted twice by TerminosMelee.
    if (auto* nodo = hueco->entes.Buscar(idTropa)) {
        hueco->entes.QuitarNodo(nodo);
    }
    hueco->entes.Anyadir(idTropa);
}

bool CModoCombateGrupo::TerminosMelee(const TMiembroBatallon* miembro, const THuecoEnemigo* hueco,
                                      TTerminosMelee* terminos) const {
    const CTropa* tropa = DarTropa(miembro->idTropa);
    const CTropa* enemigo = DarTropa(hueco->idEnemigo);
    int32_t atacantes = 0;
    // Counts the units already sent against this slot. The troop being scored is left out, as it
    // may stand in the list from before, and so are ranged troops, which do not crowd round the
    // enemy.
    for (const auto* nodo = hueco->entes.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CTropa* otra = DarTropa(nodo->elemento);
        if (otra && otra != tropa && !EsTropaDeDistancia(otra)) {
            atacantes += NumUnidades(otra);
        }
    }
    *terminos = TTerminosMelee{};
    if (enemigo) {
        const int32_t unidades = NumUnidades(enemigo);
        // For an enemy of 12 units the limit is 25.2, cut to 25: with 25 units already sent the
        // candidate stands, with 26 it is refused. A joint attack lifts this limit, but beyond 36
        // units the numbers term below still falls to 0.
        if (int32_t(float(unidades) * kFactorAtacantes) < atacantes &&
            !TieneOpcionGrupo(PAREJA_ATAQUE_CONJUNTO)) {
            return false;
        }
        terminos->numeros = unidades * kFactorNumeros >= atacantes ? kTerminoNumeros : 0.0f;
    }
    // The term asks whom the enemy is attacking, not what the enemy is: it counts when the enemy's
    // current target is a ranged troop, so that melee troops come to its help.
    const CTropa* objetivoEnemigo = enemigo ? DarTropa(DarObjetivoAtaqueTropa(enemigo)) : nullptr;
    terminos->defensa =
        objetivoEnemigo && EsTropaDeDistancia(objetivoEnemigo) ? kTerminoDefensa : 0.0f;
    // The member's own pair decides whether a side is weighed at all. Without the bit the term
    // stays 0, even if the group's pair holds a weight for that troop.
    const uint32_t lados = miembro->parametros ? miembro->parametros->DarOpciones() : 0;
    if (lados & PAREJA_PROTEGE_TROPA) terminos->protegido = ValorLadoProtegido(miembro, enemigo);
    if (lados & PAREJA_MIEMBRO) terminos->ataque = ValorLadoAtaque(miembro, enemigo);
    terminos->mantener =
        tropa && DarObjetivoAtaqueTropa(tropa) == hueco->idEnemigo ? kTerminoMantener : 0.0f;
    return true;
}

bool CModoCombateGrupo::PasaCorrea(const TMiembroBatallon* miembro, int32_t idEnemigo,
                                   float distancia, bool* fueraDeCorrea) const {
    const CTropa* tropa = DarTropa(miembro->idTropa);
    if (!tropa || TieneContenedorObjetivo(tropa)) {
        return false;
    }
    const CParejaBandosTropa* parametros = miembro->parametros;
    // A member without a pair gets no limit bits, so the tests below let it through, and
    // parametros is read only where a bit proves that it is there.
    const uint32_t limites = parametros ? parametros->DarBitsPropios() : 0;
    if ((limites & PAREJA_TROPA_DISTANCIA_ENEMIGO) &&
        distancia > parametros->DarDistanciaMaxEnemigo()) {
        return false;
    }
    if ((limites & PAREJA_TROPA_MOVIMIENTO_LIMITADO) == 0) {
        return true;
    }
    // A leash under 0.1 cells refuses every enemy without setting *fueraDeCorrea, so the follow-up
    // does not treat the troop as one that must walk back.
    const float maximo = parametros->DarMaxMovimiento();
    if (maximo < kCorreaMinima) {
        return false;
    }
    bool encontrado = false;
    const CEnte* enemigo = mundo->DarTablaEntes().BuscarHandle(idEnemigo);
    // The movement limit is measured from the reference point and not from where the troop stands;
    // otherwise it could creep away enemy by enemy. With a limit of 15, an enemy whose path from
    // that point is 18 long is refused even if the troop is now 3 cells from it.
    const float desdeReferencia = DistanciaCaminoTropa(TDistanciaCamino{
        tropa, enemigo, &mundo->DarMapa(), &encontrado, &miembro->puntoReferencia});
    // An enemy that cannot be reached from the reference point counts as beyond the leash too. The
    // flag is only ever set to true here, so the caller has to start it at false.
    if (encontrado && desdeReferencia <= maximo) {
        return true;
    }
    *fueraDeCorrea = true;
    return false;
}

// Tries the cases in a fixed order: a short leash, then an enemy beyond the leash, then a threat
// the troop may flee from, then a fight in which it has no part. If none applies, the troop and
// its memo are left alone.
void CModoCombateGrupo::SeguirMiembro(TMiembroBatallon* miembro, bool fueraDeCorrea,
                                      bool enzarzado) {
    CTropa* tropa = DarTropa(miembro->idTropa);
    if (!tropa) {
        return;
    }
    const CParejaBandosTropa* parametros = miembro->parametros;
    const uint32_t limites = parametros ? parametros->DarBitsPropios() : 0;
    const bool correaCorta = (limites & PAREJA_TROPA_MOVIMIENTO_LIMITADO) &&
                             parametros->DarMaxMovimiento() <= kCorreaMinima;
    // A troop that has to hold its place is stopped only while its control is in the moving state.
    // One that is fighting where it stands goes on, and neither flight nor return is considered
    // for it.
    if (correaCorta) {
        if (tropa->DarControl().DarEstado() == ESTADO_CONTROL_MOVER) {
            OrdenarDetener(miembro);
        }
        return;
    }
    const CTropa* amenaza = DarAmenazaTropa(tropa, mundo);
    const int32_t idAmenaza = amenaza ? amenaza->DarHandle() : -1;
    if (fueraDeCorrea) {
        OrdenarVuelta(miembro);
    } else if (amenaza && (limites & PAREJA_TROPA_PUEDE_HUIR)) {
        OrdenarHuida(miembro, idAmenaza);
    } else if (enzarzado) {
        // A troop already on the move is allowed to finish: OrdenarHuida returns early while it
        // still heads for the memo's point. With no threat the id is -1, no cell is searched, and
        // once the move is over the memo is cleared.
        if (miembro->instruccion.tipo == INSTRUCCION_MOVER) {
            OrdenarHuida(miembro, idAmenaza);
        } else {
            OrdenarDetener(miembro);
        }
    }
}

bool CModoCombateGrupo::HayMiembroConOrden(const CLista<TMiembroEntrada>* miembros,
                                           bool vivas) const {
    for (const auto* nodo = miembros->DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TMiembroBatallon* miembro = nodo->elemento.miembro;
        // Without vivas the memo alone counts, even that of a member whose troop is gone.
        if (miembro && (!vivas || DarTropa(miembro->idTropa)) &&
            miembro->instruccion.tipo != INSTRUCCION_NINGUNA) {
            return true;
        }
    }
    return false;
}

void CModoCombateGrupo::EncolarAtaque(CTropa* tropa, int32_t idEnemigo, uint32_t opciones) {
    TOrdenTropa orden = CControlTropa::Registro(OT_ATACAR, tropa->DarPosicion2D(), idEnemigo);
    orden.extra = -1.0f;
    orden.tipoAccion = -1;
    orden.opciones = opciones;
    tropa->DarControl().EncolarOrden(orden);
}

uint32_t CModoCombateGrupo::FlagsRegistroNuevo(const TMiembroBatallon* miembro,
                                               const CTropa* tropa) const {
    uint32_t flags = REGISTRO_SIN_ASIGNAR;
    const CParejaBandosTropa* parametros = miembro->parametros;
    if (parametros && (parametros->DarBitsPropios() & PAREJA_TROPA_SIN_COMBATE)) {
        flags |= REGISTRO_EXCLUIDO;
    }
    // Both contact flags can be set at once, when the troop is in contact with a ranged and a
    // melee enemy. Enemies without a live target of their own are passed over, as they are not
    // fighting.
    for (int32_t i = 0; i < NumEnemigosContactoTropa(tropa); ++i) {
        const CTropa* enemigo = DarTropa(DarEnemigoContactoTropa(tropa, i));
        if (enemigo && TieneObjetivoVivoTropa(enemigo, mundo)) {
            flags |=
                EsTropaDeDistancia(enemigo) ? REGISTRO_CONTRA_DISTANCIA : REGISTRO_CONTRA_MELEE;
        }
    }
    return flags;
}

// The answer tells whether the troop is an explorer, not whether its helper could work: it is true
// even when the helper's Init fails, so that an explorer never falls through to the ordinary
// assignment.
bool CModoCombateGrupo::AtenderExplorador(const TMiembroBatallon* miembro, const CTropa* tropa,
                                          const THuecoEnemigo* huecos, int32_t numHuecos) const {
    if (!EsTropaExplorador(tropa, cerebro)) {
        return false;
    }
    CExploradorFamiliar explorador;
    if (explorador.Init(cerebro, miembro->idTropa) == 0) {
        explorador.Actualizar(huecos, numHuecos);
        explorador.End();
    }
    return true;
}

CTropa* CModoCombateGrupo::DarTropa(int32_t id) const {
    return BuscarTropaViva(mundo, id);
}

bool CModoCombateGrupo::TieneOpcionGrupo(uint32_t bit) const {
    return grupo && grupo->TieneOpcion(bit);
}

void CModoCombateGrupo::OrdenarAtaque(TMiembroBatallon* miembro, const THuecoEnemigo* hueco,
                                      bool encolar, bool correr) {
    CTropa* tropa = DarTropa(miembro->idTropa);
    // A repeated attack order on the same target is left out, so the attack under way is not
    // started again. The memo is written in either case, even for a troop that is gone.
    if (tropa && DarObjetivoAtaqueTropa(tropa) != hueco->idEnemigo) {
        const uint32_t opciones = correr ? uint32_t(OPCION_CORRER) : 0u;
        if (encolar) {
            EncolarAtaque(tropa, hueco->idEnemigo, opciones);
        } else {
            (void)tropa->OrdenAtacarPorId(hueco->idEnemigo, opciones, 0);
        }
    }
    Anotar(miembro, INSTRUCCION_ATACAR, hueco->idEnemigo, TVector2D{});
}

void CModoCombateGrupo::OrdenarAproximacion(TMiembroBatallon* miembro, int32_t idEnemigo) {
    CTropa* tropa = DarTropa(miembro->idTropa);
    CEnte* enemigo = mundo ? mundo->DarTablaEntes().BuscarHandle(idEnemigo) : nullptr;
    if (!tropa || !enemigo) {
        return;
    }
    const TVector2D punto = enemigo->DarPosicion2D();
    // Both halves are needed: a troop that stands still may keep an old destination near the
    // enemy. The limit 0.1 is squared, so about 0.32 cells. When the enemy has moved further than
    // that, a new move is given.
    const bool yaVa = !EstaTropaQuieta(tropa) &&
                      DistanciaPlano2(DarDestinoTropa(tropa), punto) < kCercaDestinoAproximacion2;
    if (!yaVa) {
        const uint32_t correr =
            TieneOpcionGrupo(PAREJA_ATACAR_CORRIENDO) ? uint32_t(OPCION_CORRER) : 0u;
        (void)tropa->Mover(punto, kOpcionesMoverCombate | correr, -1);
    }
    Anotar(miembro, INSTRUCCION_APROXIMAR, idEnemigo, punto);
}

void CModoCombateGrupo::OrdenarDetener(TMiembroBatallon* miembro) {
    // The memo is cleared even if the troop is gone or already idle. The stop itself is given only
    // to a troop that moves or has a live target.
    AnotarNinguna(miembro);
    CTropa* tropa = DarTropa(miembro->idTropa);
    if (tropa && (!EstaTropaQuieta(tropa) || TieneObjetivoVivoTropa(tropa, mundo))) {
        DetenerTropa(tropa);
    }
}

void CModoCombateGrupo::OrdenarHuida(TMiembroBatallon* miembro, int32_t idEnemigo) {
    CTropa* tropa = DarTropa(miembro->idTropa);
    if (!tropa) {
        return;
    }
    // A flight under way is kept while the troop still heads for the noted point, within 0.001
    // cells. Otherwise each call would search the window again and might change the cell halfway.
    if (miembro->instruccion.tipo == INSTRUCCION_MOVER && !EstaTropaQuieta(tropa) &&
        DistanciaPlano2(DarDestinoTropa(tropa), miembro->instruccion.punto) < kMismoPunto2) {
        return;
    }
    CTropa* enemigo = DarTropa(idEnemigo);
    CLista<CTropa*> enemigos;
    enemigos.Init();
    TVector2D punto = tropa->DarPosicion2D();
    // Without a live enemy, or without a cell to reach, only the memo is cleared; the troop is not
    // stopped and goes on with what it was doing.
    if (enemigo && enemigos.Anyadir(enemigo) &&
        BuscarMejorCasillaAlcanzable(tropa, kVentanaHuida, enemigos, &punto)) {
        Anotar(miembro, INSTRUCCION_MOVER, -1, punto);
        (void)tropa->Mover(punto, kOpcionesMoverCombate, -1);
        return;
    }
    AnotarNinguna(miembro);
}

void CModoCombateGrupo::OrdenarVuelta(TMiembroBatallon* miembro) {
    CTropa* tropa = DarTropa(miembro->idTropa);
    if (!tropa) {
        return;
    }
    const TVector2D& referencia = miembro->puntoReferencia;
    if (miembro->instruccion.tipo == INSTRUCCION_POSICIONAR) {
        const bool quieta = EstaTropaQuieta(tropa);
        if (quieta && DistanciaPlano2(tropa->DarPosicion2D(), referencia) <= kEnReferencia2) {
            AnotarNinguna(miembro);
            return;
        }
        if (!quieta &&
            DistanciaPlano2(DarDestinoTropa(tropa), miembro->instruccion.punto) <= kMismoPunto2) {
            return;
        }
    }
    Anotar(miembro, INSTRUCCION_MOVER, -1, referencia);
    (void)tropa->Mover(referencia, kOpcionesMoverCombate, -1);
}

// The member's own pair comes first and its answer is final, even if it is 0. The group's pair is
// asked only when the member's has no answer.
float CModoCombateGrupo::ValorLadoAtaque(const TMiembroBatallon* miembro,
                                         const CTropa* enemigo) const {
    bool encontrado = false;
    const float propio = PesoLado(miembro->parametros, enemigo, true, &encontrado);
    if (encontrado) {
        return propio;
    }
    const float delGrupo =
        PesoLado(grupo ? grupo->DarParametros() : nullptr, enemigo, true, &encontrado);
    return encontrado ? delGrupo : propio;
}

// Weighs the troop that the enemy is attacking and not the enemy itself. An enemy without a live
// troop as its target gives 0.
float CModoCombateGrupo::ValorLadoProtegido(const TMiembroBatallon* miembro,
                                            const CTropa* enemigo) const {
    const CTropa* objetivo = enemigo ? DarTropa(DarObjetivoAtaqueTropa(enemigo)) : nullptr;
    if (!objetivo) {
        return 0.0f;
    }
    bool encontrado = false;
    const float propio = PesoLado(miembro->parametros, objetivo, false, &encontrado);
    if (encontrado) {
        return propio;
    }
    const float delGrupo =
        PesoLado(grupo ? grupo->DarParametros() : nullptr, objetivo, false, &encontrado);
    return encontrado ? delGrupo : propio;
}

// The caller owns the new mode and has to run Init on it, or load it through Serializar, before
// using it. A failed allocation also gives null, so null does not prove an unknown type number.
CModoCombateGrupo* CrearModoCombatePorTipo(int32_t tipo) {
    switch (tipo) {
        case MODO_COMBATE_SIMPLE: return new (std::nothrow) CModoCombateSimple;
        case MODO_COMBATE_LISTO: return new (std::nothrow) CModoCombateListo;
        default: return nullptr;
    }
}
