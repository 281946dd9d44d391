// The village's life cycle, its side, the troops that come and go and the waiting list, and its
// tick step.
#include "structures/Pueblo.h"

#include <cmath>
#include <new>

#include "combat/ComportamientoTropa.h"
#include "combat/actions/AccionSalirEstructura.h"
#include "defs/DefFormacion.h"
#include "defs/DefPueblo.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/MovimientoTropa.h"
#include "orders/Diplomacia.h"
#include "structures/Guarnicion.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/Critter.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// The waiting list is cleaned when more ticks than this passed since the last cleaning.
constexpr uint32_t kTicksLimpiezaEspera = 30;
// Steps a troop's way in tries beyond the surround, one cell each.
constexpr int kPasosEntrada = 5;
// A direction shorter than this counts as no direction, so Unitario returns a default vector
// instead of dividing by a length near zero. DarPosicion meets this case when the asker stands on
// the very point it is measured from.
constexpr float kLongitudMinima = 1e-6f;
TVector2D Unitario(const TVector2D& d) {
    const float longitud = std::sqrt(d.ModuloCuadrado());
    return longitud < kLongitudMinima ? TVector2D{} : d.Escalar(1.0f / longitud);
}

// The soldiers a troop of the type lacks to be whole: none for an explorer.
int32_t SoldadosQueFaltan(const CTropa& tropa) {
    const TDefUnidad* tipo = tropa.DarDefUnidad();
    // A type without a definition or without a standard formation also counts as lacking nobody.
    if (!tipo || (tipo->flags & FLAG_EXPLORADOR) != 0 || !tipo->formacionEstandar) {
        return 0;
    }
    // A formation of at most 30 with 22 soldiers left gives 8. A troop above its maximum gives a
    // negative number, so callers must test for more than zero, as RellenarTropa does.
    return tipo->formacionEstandar->maximoUnidades - tropa.DarUnidades().DarNumElementos();
}

// Every soldier of the troop at full hit points.
void CurarSoldados(CTropa* tropa) {
    for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->PonerVida(it.DarElemento()->DarVidaMaxima());
    }
}

// The training requests a troop carries in.
int32_t DarNumPeticiones(const CTropa* tropa) { return tropa->DarNumEntradasCola(); }

// Whether the troop is on its way into this structure. Until troops tell it themselves, every
// troop on the list counts as coming.
bool VaHaciaEstructura(const CTropa*, int32_t /*idEstructura*/) { return true; }

}  // namespace

// --- life cycle ---

int CPueblo::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                  const char* nombre, CMundo* mundo, bool) {
    // The three -1 make the longer Init take the population from the village definition, the null
    // list adds no troop types, and the structure definition's name is used to find the village
    // definition too.
    return Init(posicion, angulo, nombreDefinicion, nombre, mundo, -1, -1, -1, nullptr,
                nombreDefinicion);
}

// The base structure is set up first, then the buildings, then whatever needs their count. A
// failure in either of the first two goes through End, which frees the buildings already made, so
// the caller gets the error and no half-built village.
int CPueblo::Init(const TVector3& posicion, float angulo, const char* nombreDefinicion,
                  const char* nombre, CMundo* mundo, int32_t habitantes, int32_t maximo,
                  int32_t regeneracion, const CLista<TDefUnidad*>* tipos,
                  const char* nombrePueblo) {
    // A village that is set up again first frees its earlier buildings, villagers, smokes and
    // waiting entries.
    End();
    tropaRetenida = -1;
    ultimaLimpiezaEspera = 0;
    // Values given as -1 are the village definition's.
    TDefPueblo* pueblo = BuscarDefPueblo(nombrePueblo);
    // Only -1 is replaced: with 50 in the definition, -1 gives 50 while an explicit 0 stays 0.
    // Without a definition the -1 passes through, but Init then ends with error 1 anyway.
    auto valor = [pueblo](int32_t dado, int32_t TDefPueblo::*campo) {
        return dado == -1 && pueblo ? pueblo->*campo : dado;
    };
    int resultado = CEstructuraEntrenamiento::Init(
        posicion, angulo, nombreDefinicion, nombre, mundo,
        valor(habitantes, &TDefPueblo::habitantes), valor(maximo, &TDefPueblo::maxHabitantes),
        valor(regeneracion, &TDefPueblo::velRegeneracion), true);
    flagsPanel[0] = flagsPanel[1] = 0;
    // Must be zero before CrearEdificios, which counts edificiosDestruibles up from here.
    edificiosDestruibles = vidaPorEdificio = 0;
    // Set before CrearEdificios, which reads the definition without testing it. An unknown
    // definition is turned into an error only now, after the base is set up, so the End below has
    // to undo the base as well.
    defPueblo = resultado == 0 ? pueblo : nullptr;
    if (resultado == 0 && !defPueblo) {
        resultado = 1;
    }
    if (resultado == 0) {
        resultado = CrearEdificios();
    }
    if (resultado != 0) {
        End();
        return resultado;
    }
    // Nothing was painted before for this new village, so there are no saved texels to put back.
    PintarSombras(false);
    PonerPuntoAnexo(nullptr);
    PonerTipoEstructura(PUEBLO);
    // Whole division drops the remainder: 1000 hit points over 3 buildings give 333 each. With no
    // destructible building the share stays 0 and the division by zero is avoided.
    if (edificiosDestruibles > 0) {
        vidaPorEdificio = DarVida() / edificiosDestruibles;
    }
    if (tipos) {
        AnyadirTiposTropa(*tipos);
    }
    CrearHumos();
    CurarEdificios();
    for (int jugador = 0; jugador < kNumVistasEstructura; jugador++) {
        ActualizarVistaJugador(jugador);
    }
    return 0;
}

// One height for all the buildings, that of the village's placement and not of the ground under
// each of them.
float CPueblo::DarAlturaModelos() const { return DarColocacion().y; }

// Makes one owned building for each entry of the village definition and counts the destructible
// ones for the hit point share. On failure the buildings made so far stay in the list, where
// Init's call to End finds and frees them.
int CPueblo::CrearEdificios() {
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    for (CIteradorLista<TEdificioPueblo*> it(&defPueblo->edificios); !it.Terminado();
         it.Siguiente()) {
        auto* edificio = new (std::nothrow) CEdificioPueblo;
        // A building the list did not take has no owner yet, so it is deleted here; when the
        // allocation itself failed, deleting null does nothing.
        if (!edificio || !edificios.Anyadir(edificio)) {
            delete edificio;
            return 1;
        }
        edificio->Colocar(it.DarElemento(), DarPosicion2D(), DarAngulo());
        edificio->CrearModelo(escenario, DarAlturaModelos());
        if (edificio->EsDestruible()) {
            edificiosDestruibles++;
        }
    }
    return 0;
}

// The village's own parts go before the base's End, because LiberarEdificios still reaches the
// scene through the world. On a village that is not initialised only the base's End runs. The
// definition is not owned, so its pointer is just cleared.
void CPueblo::End() {
    if (EstaInicializado()) {
        LiberarAldeanos();
        LiberarEdificios();
        LiberarEspera();
        BorrarHumos();
    }
    defPueblo = nullptr;
    CEstructuraEntrenamiento::End();
}

void CPueblo::LiberarEdificios() {
    IEscenarioVisual* escenario = DarMundo() ? DarMundo()->DarEscenarioVisual() : nullptr;
    for (CIteradorLista<CEdificioPueblo*> it(&edificios); !it.Terminado(); it.Siguiente()) {
        // The model is given back to the scene while the building still exists. The list holds
        // plain pointers, so each building is deleted here and the list emptied afterwards,
        // leaving no dangling entries.
        it.DarElemento()->Liberar(escenario);
        delete it.DarElemento();
    }
    edificios.Init();
}

void CPueblo::LiberarAldeanos() {
    for (CIteradorLista<TAldeano*> it(&aldeanos); !it.Terminado(); it.Siguiente()) {
        // The critter belongs to the entry and has to go first, since its pointer is lost with the
        // entry.
        delete it.DarElemento()->critter;
        delete it.DarElemento();
    }
    aldeanos.Init();
}

void CPueblo::LiberarEspera() {
    for (CIteradorLista<TEsperaPueblo*> it(&espera); !it.Terminado(); it.Siguiente()) {
        delete it.DarElemento();
    }
    espera.Init();
}

// --- side, race and the garrison ---

CTropa* CPueblo::BuscarTropa(int32_t id) const {
    // Troops are kept as handles and looked up at each use, so one destroyed meanwhile comes back
    // as null and not as a dangling pointer. A handle of -1, or one naming an entity that is not a
    // troop, gives null too.
    CEnte* ente = DarMundo() && id != -1 ? DarMundo()->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente && ente->DarTipo() == TIPO_TROPA ? ente->ComoTropa() : nullptr;
}

// The first case that applies is final. If the holder's handle, or the first one inside, no longer
// finds a troop, the answer is null and neither the garrison nor the neutral side is tried, so
// callers must be ready for null.
CCivilizacion* CPueblo::DarCivilizacion() const {
    if (tropaRetenida != -1) {
        const CTropa* tropa = BuscarTropa(tropaRetenida);
        return tropa ? tropa->DarCivilizacion() : nullptr;
    }
    if (DarTropasDentro().DarNumElementos() > 0) {
        const CTropa* tropa = BuscarTropa(DarTropasDentro().DarCabeza()->elemento);
        return tropa ? tropa->DarCivilizacion() : nullptr;
    }
    if (const CEstructura* guarnicion = DarGuarnicionVisible(-1)) {
        return guarnicion->DarCivilizacion();
    }
    return DarMundo() ? DarMundo()->DarCivilizacionNeutral() : nullptr;
}

// A holder whose troop or unit definition cannot be found gives null, not the owner's race.
const TDefRaza* CPueblo::DarRaza() const {
    if (tropaRetenida == -1) {
        return CEstructuraEntrenamiento::DarRaza();
    }
    const CTropa* tropa = BuscarTropa(tropaRetenida);
    return tropa && tropa->DarDefUnidad() ? BuscarDefRaza(tropa->DarDefUnidad()->raza) : nullptr;
}

// With -1 the test of what a player has seen is skipped; anything lower gives null. For a player,
// both the seen flag and the hit points come from that player's view of the garrison.
CEstructura* CPueblo::DarGuarnicionVisible(int jugador) const {
    CEstructura* guarnicion = DarGuarnicion();
    if (!guarnicion || jugador < -1 ||
        (jugador >= 0 && (guarnicion->DarEstadoVista(jugador) & kEstructuraVista) == 0)) {
        return nullptr;
    }
    return guarnicion->DarVidaVista(jugador) > 0 &&
                   guarnicion->DarClaseEstructura() == kCodigoClaseGuarnicion
               ? guarnicion
               : nullptr;
}

bool CPueblo::Depuracion(uint32_t bit) const {
    return DarMundo() && FlagDepuracion(DarMundo()->DarPalabraDepuracion(), bit);
}

// No civilization gives -1, which DarGuarnicionVisible reads as anyone.
int32_t CPueblo::JugadorDe(const CCivilizacion* civilizacion) const {
    return civilizacion ? civilizacion->DarJugador() : -1;
}

bool CPueblo::EsHostilPara(const CCivilizacion* civilizacion) const {
    // Without a civilization this test is skipped and the training structure's rule decides alone.
    if (civilizacion && !DarGuarnicionVisible(JugadorDe(civilizacion))) {
        return false;
    }
    return CEstructuraEntrenamiento::EsHostilPara(civilizacion);
}

void CPueblo::DarExtension(TExtensionEnte* extension) const {
    if (TieneGuarnicion()) {
        DarDefensaConBonus(extension);
    } else {
        CEstructuraEntrenamiento::DarExtension(extension);
    }
}

// The two counts are never added: 2 attackers here and 3 at the garrison give 2, while 0 here and
// 3 there give 3.
int32_t CPueblo::DarNumeroAtacantes() const {
    const int32_t propios = CEstructuraEntrenamiento::DarNumeroAtacantes();
    if (propios != 0) {
        return propios;
    }
    const CEstructura* guarnicion = DarGuarnicionVisible(-1);
    return guarnicion ? guarnicion->DarNumeroAtacantes() : 0;
}

bool CPueblo::TieneTropasDentro() const {
    return tropaRetenida != -1 || DarTropasDentro().DarNumElementos() > 0;
}

// --- the approach point ---

void CPueblo::DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const {
    const TDefEstructura* definicion = DarDefEstructura();
    const int32_t tipo = quienPregunta ? quienPregunta->DarTipo() : -1;
    // Only troops and soldiers get the special points. Any other asker, a null one, a null output
    // or a missing definition is left to the base.
    if (!punto || !definicion || (tipo != TIPO_TROPA && tipo != TIPO_UNIDAD)) {
        CEstructuraEntrenamiento::DarPosicion(quienPregunta, punto, idMuralla);
        return;
    }
    if (idMuralla) {
        *idMuralla = -1;
    }
    if (tipo == TIPO_UNIDAD) {
        // A soldier's point lies on a circle around the surround's centre, on the side the soldier
        // stands. With the centre at (100, 100), a width of 10 and the soldier straight along the
        // first axis, it is (110, 100).
        const TVector2D centro = DarPosicion2D().Sumar(
            CrearVector2D(definicion->centroRodeo[0], definicion->centroRodeo[1]));
        const TVector2D d = Unitario(quienPregunta->DarPosicion2D().Diferencia(centro));
        *punto = centro.Sumar(d.Escalar(definicion->anchoRodeo));
        return;
    }
    const TVector2D d = Unitario(quienPregunta->DarPosicion2D().Diferencia(DarPosicion2D()));
    // A troop is measured from the village's position and starts at half the width. With a width
    // of 10 the distances tried below are 5, 6, 7, 8 and 9, and the first passable one wins. This
    // start is stored at once, so it remains the answer when no candidate is passable or the troop
    // has no movement or map to test with.
    const TVector2D inicio = DarPosicion2D().Sumar(d.Escalar(0.5f * definicion->anchoRodeo));
    *punto = inicio;
    const CMovimientoTropa* movimiento =
        static_cast<const CTropa*>(quienPregunta)->DarMovimiento();
    const CMapaLogico* mapa = DarMapa();
    if (!movimiento || !mapa) {
        return;
    }
    // Whether a point is passable depends on the troop's movement class, so two troops coming from
    // the same side may get different points.
    const TClaseMovimiento clase = movimiento->DarClase(false);
    for (int i = 0; i < kPasosEntrada; i++) {
        const TVector2D candidato = inicio.Sumar(d.Escalar(static_cast<float>(i)));
        if (mapa->EsPuntoTransitable(candidato, clase.mascaraCasilla, clase.mascaraTerreno,
                                     clase.variante != 0)) {
            *punto = candidato;
            return;
        }
    }
}

// --- troops in and out ---

void CPueblo::EntrarTropa(int32_t idTropa) {
    // For -1, or a troop that is gone, nothing is handed over and only the held handle changes.
    if (CTropa* tropa = BuscarTropa(idTropa)) {
        CCivilizacion* civilizacion = tropa->DarCivilizacion();
        CEstructura* guarnicion = DarGuarnicionVisible(-1);
        // The sides are compared before tropaRetenida is set. Once it is set, DarCivilizacion
        // answers with this troop's own side, the two would match and the garrison would never be
        // turned.
        if (civilizacion != DarCivilizacion() && guarnicion) {
            guarnicion->PonerCivilizacion(civilizacion);
        }
        tropa->EntregarColaEntrenamiento(this);
    }
    tropaRetenida = idTropa;
}

// The action belongs to this method until PonerAccion hands it to the troop's control, so a failed
// start deletes it here. False means the troop was given no exit, and the callers use that to keep
// it on their list.
bool CPueblo::IniciarSalida(CTropa* tropa, bool esRetenida) {
    auto* salida = new (std::nothrow) CAccionSalirEstructura;
    if (!salida) {
        return false;
    }
    if (salida->Iniciar(tropa, this) != 0) {
        delete salida;
        return false;
    }
    // Done before the action is handed over, and only for the holder; troops that were merely
    // inside leave the rally points alone.
    if (esRetenida) {
        salida->ReiniciarReunionAlColocar();
    }
    tropa->DarControl().PonerAccion(salida);
    return true;
}

void CPueblo::SacarTropa() {
    // Training is cancelled even when nobody holds the village. The held handle is reset here only
    // if its troop cannot be found; for a live troop this method starts the exit and does not
    // touch the handle itself.
    CancelarEntrenamiento();
    CTropa* tropa = BuscarTropa(tropaRetenida);
    if (!tropa) {
        tropaRetenida = -1;
    } else {
        (void)IniciarSalida(tropa, true);
    }
    (void)PurgarCanceladas();
}

void CPueblo::SacarTropaEspecial(int32_t idTropa) {
    CLista<int32_t>& dentro = DarTropasDentro();
    CTropa* tropa = BuscarTropa(idTropa);
    // The entry goes when the troop is gone, has no soldiers left or has started its exit. The
    // order matters: IniciarSalida is reached only for a troop with soldiers, and if it fails the
    // troop stays listed inside.
    if (!tropa || tropa->DarUnidades().DarNumElementos() == 0 || IniciarSalida(tropa, false)) {
        dentro.QuitarNodo(dentro.Buscar(idTropa));
    }
    flagsPanel[0] = flagsPanel[1] = 0;
}

void CPueblo::ExpulsarTropas() {
    CLista<int32_t>& dentro = DarTropasDentro();
    CLista<int32_t>::TNodo* nodo = dentro.DarCabeza();
    while (nodo) {
        // The next node is read first because this one may be removed below. A troop whose exit
        // fails keeps its node, and Actualizar tries again on the next tick while DebeExpulsar
        // still holds.
        CLista<int32_t>::TNodo* siguiente = nodo->siguiente;
        CTropa* tropa = BuscarTropa(nodo->elemento);
        if (!tropa || IniciarSalida(tropa, false)) {
            dentro.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
    SacarTropa();
}

void CPueblo::RellenarTropa(int32_t idTropa) {
    CTropa* tropa = BuscarTropa(idTropa);
    if (!tropa || !tropa->EsTropaEspecial()) {
        return;
    }
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const int32_t faltan = SoldadosQueFaltan(*tropa);
    // All or nothing: 8 missing soldiers at 2 inhabitants each cost 16, so a village with 15
    // queues none of them.
    const int32_t coste = faltan * tipo->costeHabitantes;
    // The inhabitants are taken only once the request is queued, so a refused request costs
    // nothing. The troop's handle travels with the request, and CompletarRefuerzo uses it to find
    // the troop again.
    if (faltan > 0 && DarHabitantes() >= coste && EncolarRefuerzo(const_cast<TDefUnidad*>(tipo), faltan, idTropa)) {
        PonerHabitantes(DarHabitantes() - coste);
    }
    // Healing does not depend on the refill: it also happens when nobody is missing or the village
    // cannot pay.
    CurarSoldados(tropa);
}

void CPueblo::CompletarRefuerzo(const TEntradaEntrenamiento& entrada) {
    // The troop may have been destroyed while its request was in the queue; the request then ends
    // without effect.
    CTropa* tropa = BuscarTropa(entrada.id);
    if (!tropa || !tropa->DarDefUnidad()) {
        return;
    }
    for (int32_t i = 0; i < entrada.deseados; i++) {
        auto* unidad = new (std::nothrow) CUnidad;
        if (!unidad || unidad->Init(tropa->DarDefUnidad()->tipo, DarPosicion3D(), DarAngulo(),
                                    DarMundo()) != 0 ||
            !tropa->AnyadirUnidad(unidad)) {
            // Until the troop accepts the soldier it is owned here, so any failure deletes it and
            // stops. Soldiers added in earlier rounds stay with the troop.
            delete unidad;
            return;
        }
        unidad->PonerEstructura(DarHandle());
    }
    // The formation is applied once, after the last soldier has joined, so that it takes in all of
    // them.
    tropa->DarControl().PonerFormacion(tropa->DarFormacion(), false);
}

void CPueblo::PedirEntrada(CTropa* tropa) {
    if (tropa && tropaRetenida == -1) {
        (void)tropa->OrdenEntrar(this, 0);
    }
}

void CPueblo::DestruirTropaRetenida() {
    CTropa* tropa = BuscarTropa(tropaRetenida);
    CMundo* mundo = DarMundo();
    if (!tropa || !mundo) {
        return;
    }
    if (CUnidad* centurion = tropa->DarUnidadEspecial(UNIDAD_CENTURION)) {
        // The centurion is taken off the troop before being destroyed, so the troop does not keep
        // a pointer to a dead soldier when its own turn comes.
        tropa->QuitarUnidad(centurion);
        mundo->DestruirUnidad(centurion);
    }
    mundo->DestruirTropa(tropa);
}

void CPueblo::CancelarEntrenamiento() {
    CancelarTodo();
    // The selection shown on screen needs refreshing only while the village is highlighted; the
    // queue is cancelled either way.
    if ((DarPresentacion() & kPresentacionResaltada) == 0) {
        return;
    }
    IModoJuego* modo = DarMundo() ? DarMundo()->DarModoJuego() : nullptr;
    if (IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr) {
        interfaz->RefrescarSeleccion();
    }
}

// --- the waiting list ---

int CPueblo::AnyadirEspera(int32_t idTropa) {
    // An ordinary entry, priority 0. The list is not searched first, so a troop added twice has
    // two entries. If memory runs out the returned number is simply unchanged.
    auto* entrada = new (std::nothrow) TEsperaPueblo{idTropa, 0};
    if (entrada && !espera.Anyadir(entrada)) {
        delete entrada;
    }
    return espera.DarNumElementos();
}

void CPueblo::AnyadirEsperaPrioridad(const CTropa* tropa) {
    if (!tropa) {
        return;
    }
    auto* entrada = new (std::nothrow) TEsperaPueblo{tropa->DarHandle(), 1};
    if (!entrada) {
        return;
    }
    const int32_t peticiones = DarNumPeticiones(tropa);
    CLista<TEsperaPueblo*>::TNodo* antes = espera.DarCabeza();
    // Keeps priority entries ordered by falling number of requests. With entries of 5 and 3, a
    // troop with 4 goes between them, and one with 3 goes last, because only a strictly smaller
    // count stops the search. Ordinary entries and those of vanished troops are passed over. If
    // nothing stops the search the entry goes to the end, behind ordinary ones too.
    for (; antes; antes = antes->siguiente) {
        const CTropa* otra = BuscarTropa(antes->elemento->idTropa);
        if (antes->elemento->prioridad == 1 && otra && DarNumPeticiones(otra) < peticiones) {
            break;
        }
    }
    const bool anyadida = antes ? espera.InsertarAntes(entrada, antes) : espera.Anyadir(entrada);
    if (!anyadida) {
        delete entrada;
    }
}

bool CPueblo::EsPrimeroEnEspera(int32_t idTropa) const {
    // An empty list counts as being first, so a troop that never queued can go ahead when nobody
    // waits.
    return espera.DarNumElementos() == 0 || espera.DarCabeza()->elemento->idTropa == idTropa;
}

bool CPueblo::EstaEsperando(int32_t idTropa) const {
    for (const CLista<TEsperaPueblo*>::TNodo* n = espera.DarCabeza(); n; n = n->siguiente) {
        if (n->elemento->prioridad == 1 && n->elemento->idTropa == idTropa) {
            return true;
        }
    }
    return false;
}

// Goes through the whole list, so repeated entries of the troop all disappear. Each entry is
// deleted before its node is taken out, since the list holds only pointers.
void CPueblo::QuitarEspera(int32_t idTropa) {
    CLista<TEsperaPueblo*>::TNodo* nodo = espera.DarCabeza();
    while (nodo) {
        CLista<TEsperaPueblo*>::TNodo* siguiente = nodo->siguiente;
        if (nodo->elemento->idTropa == idTropa) {
            delete nodo->elemento;
            espera.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

void CPueblo::LimpiarEspera() {
    CLista<TEsperaPueblo*>::TNodo* nodo = espera.DarCabeza();
    while (nodo) {
        CLista<TEsperaPueblo*>::TNodo* siguiente = nodo->siguiente;
        const int32_t id = nodo->elemento->idTropa;
        const CTropa* tropa = BuscarTropa(id);
        // The holder is already in, so its entry would only block those behind it in
        // EsPrimeroEnEspera. Entries of vanished troops would do the same.
        if (!tropa || id == tropaRetenida ||
            (!tropa->EstaEmbarcando() && !VaHaciaEstructura(tropa, DarHandle()))) {
            delete nodo->elemento;
            espera.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// --- the tick step ---

void CPueblo::Actualizar() {
    ActualizarAldeanos();
    // With nobody inside, requests do not advance; only the cancelled ones are cleared from the
    // queue.
    if (TieneTropasDentro()) {
        ActualizarEntrenamiento();
    } else if (DarCola().DarNumElementos() > 0) {
        (void)PurgarCanceladas();
    }
    RegenerarHabitantes();
    ActualizarHumos();
    // AvisarAtaque sets this flag when it gives the alert, so while the flag stays set the
    // attackers are not searched again.
    if ((DarEstado() & kEstadoPuebloAvisoAtaque) == 0) {
        AvisarAtaque();
    }
    if (DebeExpulsar()) {
        ExpulsarTropas();
    }
    const auto ahora = static_cast<uint32_t>(DarTicks());
    // The unsigned difference stays right when the tick counter wraps: 5 minus 0xFFFFFFFE gives 7.
    // After a cleaning at tick 100 the next one comes at 131, not 130.
    if (ahora - ultimaLimpiezaEspera > kTicksLimpiezaEspera) {
        LimpiarEspera();
        ultimaLimpiezaEspera = ahora;
    }
    CEstructuraEntrenamiento::Actualizar();
}

bool CPueblo::DebeExpulsar() const {
    // Troops are turned out when the village has no linked garrison or its own hit points fall
    // below 1.
    return TieneTropasDentro() && (!DarGuarnicion() || DarVida() < 1);
}

void CPueblo::AvisarAtaque() {
    CMundo* mundo = DarMundo();
    // Only a village held by the local player's side raises the alert; troops inside without a
    // holder are not enough.
    if (tropaRetenida == -1 || !mundo || !DarCivilizacion() ||
        DarCivilizacion() != mundo->DarCivilizacionLocal()) {
        return;
    }
    for (const CLista<int32_t>::TNodo* n = DarAtacantes().DarCabeza(); n; n = n->siguiente) {
        const CTropa* tropa = BuscarTropa(n->elemento);
        // Being on the attackers' list does not suffice: at least one of those troops must be in
        // combat. The first one found gives the alert and ends the search.
        if (tropa && tropa->DarComportamiento() && tropa->DarComportamiento()->EstaEnCombate()) {
            mundo->AvisarAsedio(this);
            PonerEstado(DarEstado() | kEstadoPuebloAvisoAtaque);
            return;
        }
    }
}

// --- the map ---

void CPueblo::QuitarDelMapa() {
    if (DarMapa()) {
        DarMapa()->QuitarPueblo(this);
    }
}

void CPueblo::MarcarEnMapa() {
    CEstructuraEntrenamiento::MarcarEnMapa();
    const TDefEstructura* guarnicion = nullptr;
    // The first race in the list that names a known garrison structure stands for all races; an
    // empty or unknown name moves on to the next race.
    for (CIteradorLista<TDefRaza*> it(DarListaDefRazas()); !it.Terminado() && !guarnicion;
         it.Siguiente()) {
        const char* nombre = it.DarElemento()->guarnicion;
        guarnicion = nombre[0] != '\0' ? BuscarDefEstructura(nombre) : nullptr;
    }
    CMapaLogico* mapa = DarMapa();
    if (!guarnicion || !mapa || guarnicion->puntosSuperficie.DarNumElementos() == 0) {
        return;
    }
    // Opposite infinities let the first surface point set all four limits. The result is the
    // points' bounding box, relative to the anchor point.
    float minimo[2] = {INFINITY, INFINITY};
    float maximo[2] = {-INFINITY, -INFINITY};
    for (int i = 0; i < guarnicion->puntosSuperficie.DarNumElementos(); i++) {
        const TPuntoSuperficie& p = guarnicion->puntosSuperficie[i];
        minimo[0] = std::fmin(minimo[0], p.x);
        minimo[1] = std::fmin(minimo[1], p.z);
        maximo[0] = std::fmax(maximo[0], p.x);
        maximo[1] = std::fmax(maximo[1], p.z);
    }
    const TVector3& anexo = DarPuntoAnexo();
    // Steps of one cell from the low limit, both ends included: limits of -1.5 and 1.5 visit -1.5,
    // -0.5, 0.5 and 1.5. The whole box is marked, even where the garrison's outline would leave a
    // corner free.
    for (float z = minimo[1]; z <= maximo[1]; z += 1.0f) {
        for (float x = minimo[0]; x <= maximo[0]; x += 1.0f) {
            const int32_t cx = TruncarCoordenada(anexo.x + x);
            const int32_t cz = TruncarCoordenada(anexo.z + z);
            // Near the edge of the map the box may reach past it, and those cells are skipped.
            if (mapa->ContieneCasilla(cx, cz)) {
                TCasillaLogica& casilla = mapa->DarCasilla(cx, cz);
                // Only the buildable bit is cleared, in both words of the cell; the other bits
                // keep their values.
                casilla.palabra[0] &= ~static_cast<uint32_t>(FLAG_CONSTRUIBLE);
                casilla.palabra[1] &= ~static_cast<uint32_t>(FLAG_CONSTRUIBLE);
            }
        }
    }
}

// --- the village's area in sight ---

bool CPueblo::EsZonaVisible(int jugador) const {
    CMundo* mundo = DarMundo();
    CCivilizacion* civilizacion = mundo && jugador >= 0 &&
                                          jugador < mundo->DarCivilizaciones().DarNumElementos()
                                      ? mundo->DarCivilizaciones()[jugador]
                                      : nullptr;
    const CMapaLogico* mapa = DarMapa();
    if (!civilizacion || !mapa) {
        return false;
    }
    const CMapaVisibilidad* vision = mundo->DarMapaVisibilidad(jugador);
    const bool verTodo = Depuracion(DEPURACION_VER_TODO);
    // The area is a square with the radius, rounded up, as its full side. A radius of 7.5 gives 8
    // cells, so around a centre at 50.3 the cells 46 to 53 are looked at.
    const int n = static_cast<int>(std::ceil(DarRadio()));
    const int h = n / 2;
    const int x0 = static_cast<int>(std::floor(DarCentro().x)) - h;
    const int z0 = static_cast<int>(std::floor(DarCentro().z)) - h;
    for (int z = z0; z < z0 + n; z++) {
        for (int x = x0; x < x0 + n; x++) {
            if (!mapa->ContieneCasilla(x, z)) {
                continue;
            }
            // Where there is no visibility data, because the player has no map or the cell lies
            // beyond its size, the cell counts as seen.
            const bool fuera = !vision || x >= vision->DarAncho() || z >= vision->DarAlto();
            // Only the low seven bits tell whether the cell is seen now, so a cell with just the
            // top bit set does not count. One seen cell is enough to end the search.
            if (verTodo || fuera || (vision->DarCelda(x, z) & 0x7F) != 0) {
                return true;
            }
        }
    }
    return false;
}
