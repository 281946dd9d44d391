// What the brain, the controller, the behaviours, the AI, the scripts and the interface ask of a
// troop, and the small changes they make to it. Every id is looked up at each use: a stale one
// counts as none.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "combat/ComportamientoTropa.h"
#include "combat/ExploracionTropa.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/Fortaleza.h"
#include "map/IRenderContext.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "map/SegmentoMuralla.h"
#include "movement/MovimientoTropa.h"
#include "movement/Proyectil.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/PendonTropa.h"
#include "orders/Diplomacia.h"
#include "structures/Pueblo.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "movement/FilaFormacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ITerrenoVisual.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Action types of the controller these queries look for.
constexpr int32_t kAccionSalirContenedor = 12;
constexpr int32_t kAccionNoEntraContenedor = 29;

// A special soldier's area shows a little inside its true reach.
constexpr float kFactorRadioAccion = 0.85f;
// A cell the script no longer reveals fades from this count.
constexpr uint8_t kInicioDesvanecer = 4;
// Two positions closer than this in x and z are the same.
constexpr float kToleranciaPuesto = 1e-6f;

// Coordinates are measured in cells, and the far edges themselves still count as inside. Without a
// map nothing is inside.
bool EnMapa(const CMapaLogico* mapa, const TVector2D& punto) {
    return mapa && punto.x >= 0.0f && punto.z >= 0.0f &&
           punto.x <= static_cast<float>(mapa->DarAncho()) &&
           punto.z <= static_cast<float>(mapa->DarAlto());
}

// The column (high 16 bits) and row (low 16 bits) of a packed cell, when inside the sizes.
bool Desempaquetar(int32_t empaquetada, int ancho, int alto, int* x, int* z) {
    *x = static_cast<int>(static_cast<uint32_t>(empaquetada) >> 16);
    *z = static_cast<int>(static_cast<uint32_t>(empaquetada) & 0xFFFFu);
    // The unsigned casts keep both halves between 0 and 65535, so only the upper limits need a
    // test. 0x00050007 gives column 5 and row 7. The outputs are written even when the answer is
    // false.
    return *x < ancho && *z < alto;
}

// One more viewer of a cell (the count stops at its top); a cell nobody sees gets the first.
uint8_t SumarVisorLocal(uint8_t celda) {
    // A cell nobody sees now may still hold a fading count. That is not a number of viewers, so it
    // is thrown away and the count starts at 1.
    if ((celda & kCeldaVistaAhora) == 0) {
        return kCeldaVistaAhora | 1;
    }
    const uint8_t cuenta = celda & kCuentaCelda;
    // Without the stop at the top, one more viewer would carry out of the count's bits into the
    // rest of the byte.
    return kCeldaVistaAhora | (cuenta < kCuentaCelda ? cuenta + 1 : cuenta);
}

// Both points come out of float arithmetic, where an exact comparison could fail for the same
// place.
bool MismoPunto(const TVector2D& a, const TVector2D& b) {
    return std::fabs(a.x - b.x) <= kToleranciaPuesto && std::fabs(a.z - b.z) <= kToleranciaPuesto;
}

}  // namespace

// --- entity ---

bool CTropa::EsVisiblePara(int jugador) const {
    // Hiding in the forest narrows the ordinary visibility and never widens it: players allied
    // with the troop's side still need the base answer to be true. Without a side there are no
    // allies to ask about, and the flag has no effect.
    const bool enMascara = CEnte::EsVisiblePara(jugador);
    if ((flags & FLAG_TROPA_OCULTA_BOSQUE) == 0 || !civilizacion) {
        return enMascara;
    }
    return enMascara && JugadoresAliados(civilizacion->DarJugador(), jugador);
}

bool CTropa::EstaEnBosque() const {
    const CMapaLogico* mapa = DarMapa();
    const TVector2D punto = DarPosicion2D();
    // The cell under the troop's own position decides, not those of its soldiers. Negatives must
    // go before the casts, which would bring -0.5 into cell 0.
    if (!mapa || punto.x < 0.0f || punto.z < 0.0f) {
        return false;
    }
    const int x = static_cast<int>(punto.x);
    const int z = static_cast<int>(punto.z);
    return mapa->ContieneCasilla(x, z) && mapa->DarTerreno(x, z) == BOSQUE_CERRADO;
}

// --- busy, range and radius ---

bool CTropa::EstaOcupada() const {
    return unidadesAsignadas > 0 || control.EstaSaliendo();
}

// Works in squares throughout: the weapon's reach is squared here, while the type's value is
// stored squared. A reach of 12 gives 144, which wins over a stored 100 and loses to a stored 225.
float CTropa::DarRadio2Agresion() const {
    const float propio = tipo ? tipo->radio2Agresion : 0.0f;
    if (!arma) {
        return propio;
    }
    const float alcance = DarAlcanceArma();
    return std::fmax(alcance * alcance, propio);
}

// The first special soldier found decides, in the order centurion, medic, explorer; other troops
// have no such area. A centurion's radius of 11 shows as (11 - 1) * 0.85 = 8.5. If the centurion's
// id finds no unit, the troop's own type supplies the radius.
float CTropa::DarRadioAccion() const {
    if (idCenturion != -1) {
        const CUnidad* centurion = DarUnidadEspecial(UNIDAD_CENTURION);
        const TDefUnidad* def = centurion ? centurion->DarDefUnidad() : tipo;
        return def ? (def->radioAccionCenturion - 1.0f) * kFactorRadioAccion : 0.0f;
    }
    if (idMedico != -1) {
        const TDefHabilidad* rango = BuscarDefHabilidad(NombreInterno("RANGO_REGENERACION"));
        return rango ? rango->rangoMaximo * kFactorRadioAccion : 0.0f;
    }
    if (tipo && (tipo->flags & FLAG_EXPLORADOR) != 0) {
        return static_cast<float>(tipo->radioVision - 1) * kFactorRadioAccion;
    }
    return 0.0f;
}

bool CTropa::EstaOcultaOSorprendiendo() const {
    return (flags & FLAG_TROPA_OCULTA_BOSQUE) != 0 ||
           TieneHabilidadActiva(NombreInterno("ATAQUE_SORPRESA"));
}

// Only a machine can be unready, and then the behaviour decides; without one the troop counts as
// ready.
bool CTropa::MaquinaLista() const {
    return idMaquina == -1 || !comportamiento || comportamiento->PermiteMover();
}

bool CTropa::PuedeEntrarEnContenedor() const {
    const COcupacion* contenedor = DarContenedorObjetivo();
    if (!contenedor) {
        return false;
    }
    const int32_t accion = control.DarTipoAccion();
    if (accion == kAccionNoEntraContenedor) {
        return false;
    }
    const CEnte* objetivo = DarMundo() ? DarMundo()->DarTablaEntes().BuscarHandle(idTropaObjetivo)
                                       : nullptr;
    const CTropa* duenya = objetivo && objetivo->DarTipo() == TIPO_TROPA
                               ? static_cast<const CTropa*>(objetivo)
                               : nullptr;
    // Entry waits only while the troop that is the target is itself running the action of leaving
    // a container. A target that is not a troop does not hold it back, and with an action type of
    // -1 the other troop is not considered.
    return accion == -1 || !duenya ||
           duenya->DarControl().DarTipoAccion() != kAccionSalirContenedor;
}

bool CTropa::PuedeSoltarUnidades() const {
    return !TieneEfectoConFlags(FLAG_NO_SOLTAR_UNIDADES_COMBATE);
}

// Both the current formation and the type's abilities must allow it, so a change of formation can
// take the run away.
bool CTropa::PuedeCorrerFisico() const {
    return formacion && (formacion->flags & FLAG_CORRER) != 0 &&
           TipoTieneHabilidad(NombreInterno("FISICO"));
}

// --- composition and definition ---

bool CTropa::EsCazadora() const {
    // Compared with == and not letter by letter, so it relies on base being an interned name
    // itself.
    return tipo && tipo->base && tipo->base == NombreInterno("CAZADOR");
}

bool CTropa::EsExploradora() const {
    return tipo && (tipo->flags & FLAG_EXPLORADOR) != 0;
}

// Centurions, medics and explorers are not counted as fighters even when armed.
bool CTropa::EsCombatiente() const {
    return arma && tipo && tipo->tipoEspecial != ESPECIAL_CENTURION &&
           tipo->tipoEspecial != ESPECIAL_MEDICO && !EsExploradora();
}

const TDefRaza* CTropa::DarRaza() const {
    return tipo ? BuscarDefRaza(tipo->raza) : nullptr;
}

int32_t CTropa::ContarHabilidadesConBoton() const {
    int32_t cuenta = 0;
    // The null test sits in the loop condition, so a troop without a type counts zero. Names that
    // have no definition are skipped as well.
    for (int32_t i = 0; tipo && i < tipo->habilidades.DarNumElementos(); i++) {
        const TDefHabilidad* habilidad = BuscarDefHabilidad(tipo->habilidades[i]);
        if (habilidad && (habilidad->flagsTipo & FLAG_NO_BOTON) == 0) {
            cuenta++;
        }
    }
    return cuenta;
}

// With a centurion in the troop, his own maximum life takes the place of the type's.
int32_t CTropa::DarVidaUnidadBase() const {
    if (const CUnidad* centurion = DarUnidadEspecial(UNIDAD_CENTURION)) {
        return centurion->DarVidaMaxima();
    }
    return tipo ? tipo->vida : 0;
}

// Chooses who speaks for the troop's life: the machine if it is found; else, when asked for the
// special soldier or when one soldier is left, the centurion and then the medic; else the average
// life set against that of a base unit. Value and maximum always come from the same choice. Either
// pointer may be null.
void CTropa::DarVidaYMaxima(int32_t* vidaTropa, int32_t* maxima, bool soloEspecial) const {
    const CUnidad* representante = idMaquina != -1 ? BuscarUnidad(idMaquina) : nullptr;
    if (!representante && (soloEspecial || unidades.DarNumElementos() == 1)) {
        representante = DarUnidadEspecial(UNIDAD_CENTURION);
        if (!representante) representante = DarUnidadEspecial(UNIDAD_MEDICO);
    }
    const int32_t v = representante ? representante->DarVida() : DarVidaMedia();
    const int32_t m = representante ? representante->DarVidaMaxima() : DarVidaUnidadBase();
    if (vidaTropa) *vidaTropa = v;
    if (maxima) *maxima = m;
}

float CTropa::DarFraccionVida(bool soloEspecial) const {
    int32_t v = 0, m = 0;
    DarVidaYMaxima(&v, &m, soloEspecial);
    // A maximum below 1 gives 0, which keeps the division from running on zero.
    return m < 1 ? 0.0f : static_cast<float>(v) / static_cast<float>(m);
}

// The size at which the troop counts as whole. A machine, or an explorer, centurion or medic
// alone, is whole with 1, so its bar is not shown as nearly empty beside a full troop's maximum.
// Without a type, the default of a fresh definition serves.
int32_t CTropa::DarUnidadesCompletas() const {
    if (idMaquina != -1) return 1;
    const bool explorador = tipo && (tipo->flags & FLAG_EXPLORADOR) != 0;
    if (unidades.DarNumElementos() == 1 &&
        (explorador || DarUnidadEspecial(UNIDAD_CENTURION) || DarUnidadEspecial(UNIDAD_MEDICO)))
        return 1;
    return tipo ? tipo->maxUnidadesTropa : TDefUnidad{}.maxUnidadesTropa;
}

float CTropa::DarFraccionUnidades() const {
    const int32_t completas = DarUnidadesCompletas();
    // The cast comes before the division, which would otherwise drop the fraction: 20 of 40 gives
    // 0.5.
    return completas > 0 ? static_cast<float>(unidades.DarNumElementos()) / completas : 0.0f;
}

int32_t CTropa::DarNumEnvenenadas() const {
    int32_t envenenadas = 0;
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        envenenadas += nodo->elemento->EstaEnvenenada() ? 1 : 0;
    }
    return envenenadas;
}

// Looks only at the first soldier of the list, so it depends on a centurion being at its head;
// with anyone else there the answer is 0.
int32_t CTropa::DarPuntosCenturion() const {
    const CUnidad* primera = unidades.DarCabeza() ? unidades.DarCabeza()->elemento : nullptr;
    return primera && primera->EsCenturion() ? primera->DarExperiencia() : 0;
}

int32_t CTropa::DarVidaMaquina() const {
    const CUnidad* maquina = DarUnidadEspecial(UNIDAD_MAQUINA);
    return maquina ? maquina->DarVida() : 0;
}

bool CTropa::TieneUnidadesHeridas() const {
    return BuscarUnidadQue([](const CUnidad* u) { return u->EstaHerida(); }) != nullptr;
}

bool CTropa::NecesitaKitCuracion() const {
    return TieneVisionBloqueada() || soldadosQuemandose > 0 || contadorEfectos > 0;
}

bool CTropa::TieneEfectoHabilidad(const char* nombre) const {
    // The name goes through DarNombreHabilidad before the search. A null name or an unknown
    // ability counts as no effect; otherwise one affected soldier is enough.
    const TDefHabilidad* habilidad = nombre ? BuscarDefHabilidad(DarNombreHabilidad(nombre))
                                            : nullptr;
    return habilidad && TieneEfectoHabilidad(habilidad);
}

bool CTropa::TieneEfectoHabilidad(const TDefHabilidad* habilidad) const {
    return BuscarUnidadQue([habilidad](const CUnidad* u) { return u->TieneEfecto(habilidad); }) !=
           nullptr;
}

int32_t CTropa::ContarUnidadesConstruyendo() const {
    return ContarUnidadesQue(
        [](const CUnidad* u) { return (u->DarFlags() & FLAG_UNIDAD_CONSTRUYENDO) != 0; });
}

bool CTropa::MaquinaMarcada() const {
    const CUnidad* maquina = DarUnidadEspecial(UNIDAD_MAQUINA);
    return maquina && (maquina->DarFlags() & FLAG_UNIDAD_LLEVA_ESCALA) != 0;
}

// Touches a single flag and keeps the others: it is cleared first and added back only when
// marking. MaquinaMarcada reads the same flag from the machine.
void CTropa::MarcarUnidades(bool marcar) {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        const uint32_t resto = unidad->DarFlags() & ~FLAG_UNIDAD_LLEVA_ESCALA;
        unidad->PonerFlags(marcar ? resto | FLAG_UNIDAD_LLEVA_ESCALA : resto);
    }
}

// The first soldier speaks for the whole troop. With nobody assigned the answer is -1 without
// looking at his id.
int32_t CTropa::DarEstructuraAsignada() const {
    if (unidadesAsignadas == 0) {
        return -1;
    }
    const CUnidad* primera = unidades.DarCabeza() ? unidades.DarCabeza()->elemento : nullptr;
    return primera ? primera->DarIdEstructura() : -1;
}

CUnidad* CTropa::DarUnidadVinculada() const {
    return BuscarUnidad(idUnidadVinculada);
}

// -1 covers three cases alike: no linked unit, an id that no longer finds one, and a unit without
// a troop.
int32_t CTropa::DarIdTropaVinculada() const {
    const CUnidad* unidad = BuscarUnidad(idUnidadVinculada);
    return unidad && unidad->DarTropa() ? unidad->DarTropa()->DarHandle() : -1;
}

int32_t CTropa::DarIdTropaRegeneradora() const {
    const CUnidad* unidad = BuscarUnidad(idFuenteRegeneracion);
    return unidad && unidad->DarTropa() ? unidad->DarTropa()->DarHandle() : -1;
}

// The search is for a soldier who is still inside, so finding none means that all are out. A troop
// with no soldiers is therefore out as soon as its own position is.
bool CTropa::EstaFueraDelMapa() const {
    if (EnMapa(DarMapa(), DarPosicion2D())) {
        return false;
    }
    return BuscarUnidadQue([](const CUnidad* u) { return !u->FueraDelMapa(); }) == nullptr;
}

bool CTropa::HayFortalezaAmiga() const {
    CMapaLogico* mapa = DarMapa();
    if (!mapa || !civilizacion) {
        return false;
    }
    const CVectorDinamico<CFortaleza*>& fortalezas = mapa->DarFortalezas();
    for (int32_t i = 0; i < fortalezas.DarNumElementos(); i++) {
        const int32_t duenyo = fortalezas[i]->duenyo;
        // An owner of -1 is a fortress nobody holds, and it must not reach the alliance test as if
        // it were a player.
        if (duenyo != -1 && JugadoresAliados(civilizacion->DarJugador(), duenyo)) {
            return true;
        }
    }
    return false;
}

CPueblo* CTropa::DarPuebloPropioCercano() const {
    const CMapaLogico* mapa = DarMapa();
    CPueblo* pueblo = mapa ? mapa->DarPuebloMasCercano(DarPosicion2D()) : nullptr;
    // Only the nearest town is considered: if it belongs to another side, holds a retained troop
    // or shows no garrison, no farther one is tried.
    if (!pueblo || !civilizacion || pueblo->DarCivilizacion() != civilizacion ||
        pueblo->DarTropaRetenida() != -1 ||
        !pueblo->DarGuarnicionVisible(civilizacion->DarJugador())) {
        return nullptr;
    }
    const float radio = static_cast<float>(DarRadioVision());
    return DistanciaPlano2(pueblo, this) <= radio * radio ? pueblo : nullptr;
}

bool CTropa::DarPosicionFamiliar(TVector2D* punto) const {
    const CUnidad* familiar = DarFamiliar();
    // The familiar's destination is of use only if both fly or both walk. When the answer is false
    // the caller's point is left untouched.
    if (!familiar || familiar->EsVoladora() != EsVoladora() || !familiar->DarMovimientoBase()) {
        return false;
    }
    const TVector2D* destino = familiar->DarMovimientoBase()->DarDestino();
    if (!destino) {
        return false;
    }
    *punto = *destino;
    return true;
}

CTropa* CTropa::BuscarTropaHeridaCercana(float radio) const {
    if (!civilizacion || !DarMapa()) {
        return nullptr;
    }
    // The starting limit is the square of twice the map's width. On a square map 100 wide that is
    // 40000, above the squared diagonal of 20000, so there only radio limits the search.
    const float ancho = 2.0f * static_cast<float>(DarMapa()->DarAncho());
    float mejor2 = ancho * ancho;
    CTropa* mejor = nullptr;
    CLista<CTropa*>& tropas = civilizacion->DarTropas();
    for (auto* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CTropa* otra = nodo->elemento;
        // Troops in combat are passed over even when they have wounded.
        if (otra == this || (otra->comportamiento && otra->comportamiento->EstaEnCombate()) ||
            !otra->TieneUnidadesHeridas()) {
            continue;
        }
        const float distancia2 = DistanciaPlano2(otra, this);
        // Both comparisons are strict: a troop exactly at radio is not taken, and between two at
        // the same distance the first in the list stays.
        if (distancia2 < mejor2 && distancia2 < radio * radio) {
            mejor2 = distancia2;
            mejor = otra;
        }
    }
    return mejor;
}

// --- state changes ---

void CTropa::LimpiarOrden(bool soltarAccion) {
    // Drops companions, targets and guarding, but empties the action queue only on request, so a
    // caller can clear the order without cutting off what the controller is doing.
    control.LimpiarAcompanyantes();
    if (cerebro) {
        cerebro->LimpiarObjetivos();
        cerebro->QuitarFlagOrden();
        cerebro->PonerSinEnfrentamiento(false);
    }
    if (comportamiento) {
        comportamiento->DejarDeProteger();
    }
    if (soltarAccion) {
        control.VaciarCola();
    }
}

void CTropa::PonerCivilizacion(CCivilizacion* nueva) {
    if (nueva == civilizacion) {
        return;
    }
    // Vision must be withdrawn while civilizacion still points to the old side; after the change
    // the troop no longer knows whose vision it was adding to.
    QuitarVision();
    civilizacion = nueva;
    // Exploration writes to the map of one side, so it has to follow the change; with no new side
    // it gets none.
    if (exploracion) {
        exploracion->PonerMapaExploracion(nueva ? nueva->DarMapaExploracion() : nullptr);
    }
}

void CTropa::VolverFormacionEstandarParado() {
    control.AjustarVelocidadUnidades(false);
    // The formation is set and the movement stopped before Formar is called, so that the soldiers
    // line up in the standard formation and not in the one they had.
    control.PonerFormacion(tipo ? tipo->formacionEstandar : nullptr, false);
    if (movimiento && movimiento->EstaAvanzando()) {
        movimiento->Parar();
    }
    control.Formar(false);
    flags |= FLAG_TROPA_FORMACION_ESTANDAR;
}

uint32_t CTropa::DarOpcionesMovimiento(uint32_t opcionesOrden) const {
    // Of the troop's own options only running and the standard formation are added to the order's;
    // the rest stay out of the movement.
    return opcionesOrden | (opciones & (OPCION_CORRER | OPCION_FORMACION_ESTANDAR));
}

// Nothing changes unless the ability is active at the time of the call, neither when speeding up
// nor when going back to 0.
void CTropa::AplicarDisparoRapido(bool rapido) {
    if (TieneHabilidadActiva(NombreInterno("DISPARO_RAPIDO"))) {
        PonerCadenciaDisparo(rapido ? 2.0f : 0.0f);
    }
}

void CTropa::ReposarCuerpos() {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        if (CCuerpoUnidad* cuerpo = it.DarElemento()->DarCuerpo()) {
            cuerpo->PonerReposo();
        }
    }
}

void CTropa::RezarUnidades() {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        // Dead soldiers and those without a body are skipped.
        if (unidad->DarVida() > 0 && unidad->DarCuerpo()) {
            unidad->DarCuerpo()->Rezar();
        }
    }
}

void CTropa::ColocarUnidadesValidas(const TVector2D& punto) {
    // The troop is placed first, because the valid position of each slot is worked out from where
    // the formation now stands; the loop then writes it over the slot.
    PonerPosicion(CrearVector3(punto.x, 0.0f, punto.z), true, -1, false);
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        CFilaFormacion* fila = DarFila(unidad->DarFila());
        // The column is used as an index into the row's positions, so a soldier without a slot, or
        // with one outside the row, must be skipped.
        if (fila && unidad->DarColumna() >= 0 && unidad->DarColumna() < fila->DarNumPosiciones()) {
            fila->DarPosiciones()[unidad->DarColumna()] =
                DarPosicionValidaFormacion(unidad->DarFila(), unidad->DarColumna());
        }
    }
}

void CTropa::QuitarEfectosHabilidad() {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->QuitarEfectos();
    }
}

void CTropa::QuitarProyectil() {
    // The controller a net held is free again once the net goes.
    if (proyectil && proyectil->EsRed()) {
        control.Bloquear(false);
    }
    // The projectile is destroyed only after it was asked whether it is a net, and the pointer is
    // cleared so that nothing reaches it afterwards.
    DestruirProyectil(proyectil);
    proyectil = nullptr;
}

void CTropa::PonerProyectil(CProyectil* nuevo) {
    // The troop destroys the projectile it had when it gets another. Without this test, setting
    // the same one again would destroy it and then keep the dead pointer.
    if (nuevo != proyectil) {
        QuitarProyectil();
        proyectil = nuevo;
    }
}

void CTropa::AnyadirIdPendiente(int32_t id) {
    // Each id is kept once, however often it is reported. SeguirUnidadesMuralla empties the list.
    for (int32_t i = 0; i < idsPendientes.DarNumElementos(); i++) {
        if (idsPendientes[i] == id) {
            return;
        }
    }
    (void)idsPendientes.Insertar(id, -1);
}

// Joins the screen boxes of the soldiers shown into one rectangle, given as left, top, width and
// height. Boxes (10, 20, 30, 40) and (25, 10, 30, 20) reach right to 55 and down to 60, so the
// result is (10, 10, 45, 50).
void CTropa::DarRectanguloPantalla(int32_t rectangulo[4], IRenderContext* contexto) const {
    int32_t izquierda = 0, arriba = 0, derecha = 0, abajo = 0;
    bool alguna = false;
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        int32_t caja[4] = {};
        if ((unidad->DarMarcasVista() & MARCA_VISTA_MOSTRADA) == 0 || !contexto ||
            !unidad->DarCajaPantalla(contexto, caja)) {
            continue;
        }
        const int32_t cajaDerecha = caja[0] + caja[2];
        const int32_t cajaAbajo = caja[1] + caja[3];
        // The first box is taken as it is; otherwise the starting zeros would pull the left and
        // top edges to the corner of the screen.
        izquierda = alguna ? std::min(izquierda, caja[0]) : caja[0];
        arriba = alguna ? std::min(arriba, caja[1]) : caja[1];
        derecha = alguna ? std::max(derecha, cajaDerecha) : cajaDerecha;
        abajo = alguna ? std::max(abajo, cajaAbajo) : cajaAbajo;
        alguna = true;
    }
    // With no soldier shown the rectangle shrinks to a point of zero size at the troop's projected
    // position, or at 0, 0 when there is no context or the projection fails.
    if (!alguna) {
        TPuntoPantalla punto;
        const TVector3 posicion =
            cuerpoDepuracion ? cuerpoDepuracion->DarPosicionDibujo() : DarPosicion3D();
        const bool proyectado = contexto && contexto->ProyectarPuntoClip(posicion, &punto) == 0;
        izquierda = derecha = proyectado ? static_cast<int32_t>(punto.x) : 0;
        arriba = abajo = proyectado ? static_cast<int32_t>(punto.y) : 0;
    }
    rectangulo[0] = izquierda;
    rectangulo[1] = arriba;
    rectangulo[2] = derecha - izquierda;
    rectangulo[3] = abajo - arriba;
}

int32_t CTropa::ContarPendones() const {
    return pendon ? pendon->DarPendones().DarNumElementos() : 0;
}

// --- foreign obstacles ---

CObstaculo* CTropa::DarObstaculoCercano() const {
    const CMundo* mundo = DarMundo();
    if (!mundo || !DarMapa()) {
        return nullptr;
    }
    const float ancho = static_cast<float>(DarMapa()->DarAncho());
    float mejor2 = ancho * ancho;
    CObstaculo* mejor = nullptr;
    for (auto* nodo = obstaculosCercanos.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // The list keeps ids and not pointers, so an obstacle that has gone is simply not found
        // and is skipped.
        CObstaculo* obstaculo = mundo->BuscarObstaculo(nodo->elemento);
        if (!obstaculo) {
            continue;
        }
        const float distancia2 = obstaculo->centro.Diferencia(DarPosicion2D()).ModuloCuadrado();
        // The first obstacle found is taken at any distance; from then on only a nearer centre
        // replaces it.
        if (!mejor || distancia2 < mejor2) {
            mejor2 = distancia2;
            mejor = obstaculo;
        }
    }
    return mejor;
}

bool CTropa::EstaEnObstaculoAjeno() const {
    const CObstaculo* cercano = DarObstaculoCercano();
    // Only the obstacle with the nearest centre is tested. The one of the troop's own machine is
    // left out, since the troop would otherwise stand in a foreign obstacle wherever its machine
    // goes.
    return cercano && cercano != DarObstaculoMaquina() &&
           cercano->ContienePunto(DarPosicion2D(), 0.0f);
}

bool CTropa::FormacionFueraDeSitio() const {
    // With no obstacle near, the comparison of every slot is spared.
    if (obstaculosCercanos.DarNumElementos() == 0) {
        return false;
    }
    return BuscarUnidadQue([this](const CUnidad* u) {
               if (u->DarVida() <= 0) {
                   return false;
               }
               // Compares where the formation wants each living soldier with where he can really
               // stand; one difference is enough. Dead soldiers do not count.
               const TVector2D puesto = DarPosicionFormacion(u->DarFila(), u->DarColumna(), false);
               const TVector2D valida = DarPosicionValidaFormacion(u->DarFila(), u->DarColumna());
               return !MismoPunto(puesto, valida);
           }) != nullptr;
}

void CTropa::AnyadirObstaculoMaquina(const CTropa* otra) {
    const CObstaculo* obstaculo = otra ? otra->DarObstaculoMaquina() : nullptr;
    if (obstaculo && !obstaculosCercanos.Buscar(obstaculo->id)) {
        (void)obstaculosCercanos.Anyadir(obstaculo->id);
    }
}

// --- walls ---

const CMuralla* CTropa::MurallaDeFila(int32_t fila) const {
    // The row index is not checked here, so callers keep it between 0 and numFilas - 1. A row that
    // is not on a wall gives null.
    const CSegmentoMuralla* segmento = filas[fila].DarUnionMuralla();
    return segmento ? segmento->muralla : nullptr;
}

TVector2D CTropa::CentroFila(int32_t fila) const {
    return filas[fila].DarCentro(nullptr);
}

bool CTropa::EstaEnMuralla() const {
    return movimiento && movimiento->DarMuralla();
}

bool CTropa::EstaEnPosicionMuralla(const TVector2D& punto, int32_t idMuralla) const {
    const CMuralla* muralla = movimiento ? movimiento->DarMuralla() : nullptr;
    if (!muralla) {
        return false;
    }
    // A gate counts as one single place: being on it is enough, wherever the point lies.
    if (muralla->tipo == MURALLA_PUERTA && muralla->id == idMuralla) {
        return true;
    }
    // With a single row there is no stretch to compare, so the troop must stand on the very point.
    if (numFilas <= 1) {
        return MismoPunto(DarPosicion2D(), punto) && muralla->id == idMuralla;
    }
    const CMuralla* primera = MurallaDeFila(0);
    const CMuralla* ultima = MurallaDeFila(numFilas - 1);
    if (primera && primera == ultima) {
        if (ultima->id != idMuralla) {
            return false;
        }
        const TVector2D aUltima = punto.Diferencia(CentroFila(numFilas - 1));
        const TVector2D aPrimera = punto.Diferencia(CentroFila(0));
        // When the first and last rows share the wall, the point lies between them if the vectors
        // from both centres to it run in opposite ways, which makes the product zero or negative.
        // With centres at 2 and 8 along the wall, point 5 gives -3 * 3 = -9 and is inside; point
        // 10 gives 2 * 8 = 16 and is not.
        return aUltima.ProductoEscalar(aPrimera) <= 0.0f;
    }
    // Rows spread over different walls are tested one by one: a row on the named wall must have
    // its centre within twice amplitudF of the point. An amplitudF of 1.5 allows a distance of 3,
    // compared as 9.
    const float separacion = formacion ? 2.0f * formacion->amplitudF : 0.0f;
    for (int32_t i = 0; i < numFilas; i++) {
        const CMuralla* suya = MurallaDeFila(i);
        const float distancia2 = punto.Diferencia(CentroFila(i)).ModuloCuadrado();
        if (suya && suya->id == idMuralla && distancia2 <= separacion * separacion) {
            return true;
        }
    }
    return false;
}

// Makes the troop's own wall follow its soldiers, once all the living ones agree. While some are
// on the wall and others on the ground the troop stays as it is, and the dead have no say.
void CTropa::SeguirUnidadesMuralla() {
    int32_t enMuralla = 0;
    int32_t enSuelo = 0;
    const CMuralla* murallaUltima = nullptr;
    TVector2D puntoUltima;
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CUnidad* unidad = nodo->elemento;
        if (unidad->DarVida() <= 0) {
            continue;
        }
        if (!unidad->EstaEnMuralla()) {
            enSuelo++;
            continue;
        }
        enMuralla++;
        // The last soldier found on a wall supplies both the wall and the point where the troop
        // will be placed.
        murallaUltima = unidad->DarMovimientoBase()->DarMuralla();
        puntoUltima = unidad->DarPosicion2D();
    }
    if (movimiento && enSuelo > 0 && enMuralla == 0 && movimiento->DarMuralla()) {
        BajarDeMuralla();
    } else if (movimiento && enMuralla > 0 && enSuelo == 0 && !movimiento->DarMuralla() &&
               murallaUltima) {
        SubirAMuralla(const_cast<CMuralla*>(murallaUltima), puntoUltima);
    }
    // The pending ids are dropped on each call, whether or not the troop changed level.
    while (idsPendientes.DarNumElementos() > 0) {
        (void)idsPendientes.QuitarEn(idsPendientes.DarNumElementos() - 1);
    }
}

// Needs movimiento to be set, which the caller has checked. The wall is cleared first, because
// EstaEnMuralla reads it and the formation and placing that follow must already be those of a
// troop on the ground.
void CTropa::BajarDeMuralla() {
    movimiento->PonerMuralla(nullptr);
    control.PonerFormacion(tipo ? tipo->formacionEstandar : nullptr, false);
    Colocar(DarCentroUnidades(), true, -1);
    control.AnularOrden();
    control.Formar(false);
}

void CTropa::SubirAMuralla(CMuralla* muralla, const TVector2D& puntoUltima) {
    // On a gate the troop keeps its standard formation around the gate's centre. On any other wall
    // it takes its wall formation at the point of the wall nearest to its last soldier found
    // there.
    if (muralla->tipo == MURALLA_PUERTA) {
        movimiento->PonerMuralla(muralla);
        control.PonerFormacion(tipo ? tipo->formacionEstandar : nullptr, false);
        AsignarPuestos();
        const TVector3 centro = muralla->DarCentro();
        Colocar(CrearVector2D(centro.x, centro.z), true, -1);
    } else {
        // Works on a copy, since DarPuntoCercano moves the point it is given.
        TVector2D punto = puntoUltima;
        muralla->DarPuntoCercano(&punto, muralla->orientacion);
        movimiento->PonerMuralla(muralla);
        control.PonerFormacion(tipo ? tipo->DarFormacionMuralla() : nullptr, false);
        Colocar(punto, false, -1);
        AsignarPuestos();
    }
    control.Formar(false);
}

// --- script reveal ---

void CTropa::MarcarVisibleLocal(bool visible) {
    CMundo* mundo = DarMundo();
    const CCivilizacion* local = mundo ? mundo->DarCivilizacionLocal() : nullptr;
    CMapaVisibilidad* mapa = local ? local->DarMapaVisibilidad() : nullptr;
    // Troops of the local side's allies are left alone. Asking for the state the troop already has
    // also ends here, which keeps the viewer counts in balance: each reveal adds one viewer per
    // cell and the matching hide takes one away.
    if (!local || CivilizacionesAliadas(civilizacion, local) || !mapa ||
        visible == ((flags & FLAG_TROPA_REVELADA) != 0)) {
        return;
    }
    // The test above has made sure that the flag differs from what is asked, so flipping it sets
    // the right value.
    flags ^= FLAG_TROPA_REVELADA;
    if (visible) {
        RevelarCeldas(mapa);
    } else {
        OcultarCeldas(mapa, mundo->DarPalabraDepuracion());
    }
}

void CTropa::RevelarCeldas(CMapaVisibilidad* mapa) {
    for (int32_t i = 0; i < celdasVision.DarNumElementos(); i++) {
        int x = 0, z = 0;
        if (!Desempaquetar(celdasVision[i], mapa->DarAncho(), mapa->DarAlto(), &x, &z)) {
            continue;
        }
        mapa->PonerCelda(x, z, SumarVisorLocal(mapa->DarCelda(x, z)));
    }
    // Passing no map tells MarcarTeselas to reveal.
    MarcarTeselas(mapa->DarTerreno(), nullptr);
}

void CTropa::OcultarCeldas(CMapaVisibilidad* mapa, uint32_t depuracion) {
    for (int32_t i = 0; i < celdasVision.DarNumElementos(); i++) {
        int x = 0, z = 0;
        if (!Desempaquetar(celdasVision[i], mapa->DarAncho(), mapa->DarAlto(), &x, &z)) {
            continue;
        }
        const uint8_t celda = mapa->DarCelda(x, z);
        // A cell that is already unseen has no viewer to take away and keeps its fading count.
        if ((celda & kCeldaVistaAhora) == 0) {
            continue;
        }
        const uint8_t cuenta = celda & kCuentaCelda;
        // When the last viewer goes the whole byte is replaced by the fading count, which also
        // drops the seen mark. With more viewers one is taken off: a count of 3 becomes 2 and the
        // cell stays seen.
        mapa->PonerCelda(x, z, cuenta <= 1 ? kInicioDesvanecer : uint8_t(celda - 1));
    }
    const uint32_t verTodo = kDepuracionActiva | kDepuracionVerTodo;
    // Both debug bits must be set for the tiles to stay visible; with only one of them they are
    // hidden as usual.
    if ((depuracion & verTodo) != verTodo) {
        MarcarTeselas(mapa->DarTerreno(), mapa);
    }
}

// The map argument is also the mode: null reveals the tiles, and a map hides those whose viewer
// count in it is zero. OcultarCeldas must therefore have lowered the counts before it calls this.
void CTropa::MarcarTeselas(ITerrenoVisual* terreno, const CMapaVisibilidad* mapa) const {
    if (!terreno) {
        return;
    }
    bool cambiado = false;
    for (int32_t i = 0; i < celdasMarcadas.DarNumElementos(); i++) {
        int x = 0, z = 0;
        // The tiles are bounded by the terrain's columns and rows, which need not match the
        // visibility map; that one has its own limits, tested below before its cell is read.
        if (!Desempaquetar(celdasMarcadas[i], terreno->DarColumnas(), terreno->DarFilas(), &x,
                           &z)) {
            continue;
        }
        // Revealing marks every tile; hiding clears those nobody sees any more.
        if (mapa && (x >= mapa->DarAncho() || z >= mapa->DarAlto() ||
                     (mapa->DarCelda(x, z) & kCuentaCelda) != 0)) {
            continue;
        }
        terreno->PonerCeldaVisible(x, z, mapa == nullptr);
        cambiado = true;
    }
    // The terrain is told once, after the loop, and only if at least one tile was set.
    if (cambiado) {
        terreno->MarcarCambiado();
    }
}
