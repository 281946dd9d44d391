// The controller's orders that change the troop itself: the 75-tick transformations, splitting,
// adding soldiers, taking a special soldier out, and putting the troop at once on its places.
// Each asks the troop's check first and leaves the troop as it was when refused.
#include <algorithm>
#include <cmath>
#include <new>

#include "combat/ComportamientoTropa.h"
#include "defs/DefFormacion.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "map/MapaLogico.h"
#include "combat/ControlUnidad.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/ControlTropa.h"
#include "troops/ReceptorTropa.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

constexpr int32_t kModoLigera = 1;
constexpr int32_t kModoCenturion = 2;
// Soldiers per step of the transformation effect's index.
constexpr int32_t kUnidadesPorEfecto = 30;
// A split troop is sent this far along x and z.
constexpr float kApartarDividida = 2.0f;
// The new troop of a split is marked as made from another.
constexpr uint32_t kTropaDividida = 0x1;
// A soldier that keeps its own body when it leaves its troop.
constexpr uint32_t kUnidadSinSoltar = 0x400;
// A soldier marked as carried by its troop's bearers.
constexpr uint32_t kUnidadCargada = 0x8;
// The soldier order that tells a bearer it no longer carries anything.
constexpr uint8_t kOrdenIndicadorSoltar = 0;
// A soldier with the civilization mark applied, and one that shows it.
constexpr uint32_t kUnidadMarcaAplicada = 0x40;
constexpr uint32_t kUnidadMarcaVisible = 0x80;
// The blinding a split troop's new part keeps.
constexpr const char* kHabilidadCegar = NombreInterno("CEGAR_TROPA");

IInterfazJuego* Interfaz(const CTropa* tropa) {
    CMundo* mundo = tropa->DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

void MostrarUnidades(CTropa* tropa, bool mostrar) {
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        nodo->elemento->PonerVisible(mostrar);
    }
}

const TDefUnidad* TipoDeRaza(const CTropa* tropa, bool centurion) {
    const TDefRaza* raza = tropa->DarRaza();
    const TDefUnidad* tipo = raza ? (centurion ? raza->unidadCenturion : raza->unidadDegradacion)
                                  : nullptr;
    return tipo ? tipo : tropa->DarDefUnidad();
}

// A new troop of the type in its standard formation (the first of its list when none).
CTropa* CrearTropaDeTipo(const CTropa* origen, const TDefUnidad* tipo, const TVector2D& punto) {
    CMundo* mundo = origen->DarMundo();
    const CDefFormacion* formacion = tipo ? tipo->formacionEstandar : nullptr;
    if (!formacion && tipo && tipo->formaciones.DarCabeza()) {
        formacion = tipo->formaciones.DarCabeza()->elemento;
    }
    if (!mundo || !formacion) {
        return nullptr;
    }
    return mundo->CrearTropa(origen->DarCivilizacion(), origen->DarAngulo(),
                             CrearVector3(punto.x, 0.0f, punto.z), 0, tipo->tipo,
                             formacion->identificador, false);
}

// Whoever keeps track of the troop hears of the troop made out of it, as a pair of ids.
void AvisarDerivada(const CTropa* tropa, const CTropa* nueva) {
    if (CReceptorTropa* receptor = tropa->DarReceptor()) {
        const int32_t ids[2] = {tropa->DarHandle(), nueva->DarHandle()};
        receptor->TropasDerivadas(ids[0], 2, ids);
    }
}

// The soldier's body, and the body its familiar record carries, catch up with where it stands.
void SincronizarCuerpos(CUnidad* unidad) {
    if (CCuerpoUnidad* cuerpo = unidad->DarCuerpo()) {
        cuerpo->SincronizarPosicion();
    }
    const TRegistroFamiliar* registro = unidad->DarRegistroFamiliar();
    if (registro && registro->objeto) {
        registro->objeto->SincronizarPosicion();
        unidad->PonerMarcasVista(unidad->DarMarcasVista() | MARCA_VISTA_MOVIDA);
    }
}

// A soldier put somewhere at once stops, takes its automatic order and, where its side keeps a
// map of what it sees, is seen again by the local player from there.
void AsentarUnidad(CUnidad* unidad, const CTropa* tropa) {
    SincronizarCuerpos(unidad);
    unidad->Parar();
    if (CControlUnidad* suyo = unidad->DarControl()) {
        suyo->ElegirOrdenAutomatica();
    }
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    CMundo* mundo = tropa->DarMundo();
    if (!mundo || !civilizacion || !civilizacion->DarMapaVisibilidad()) {
        return;
    }
    const CCivilizacion* local = mundo->DarCivilizacionLocal();
    const IModoJuego* modo = mundo->DarModoJuego();
    const uint32_t depuracion = modo ? modo->DarFlagsDepuracion() : 0;
    unidad->ActualizarVisibilidad(local ? local->DarMapaVisibilidad() : nullptr,
                                  FlagDepuracion(depuracion, DEPURACION_VER_TODO),
                                  FlagDepuracion(depuracion, DEPURACION_VER_OCULTAS));
}

// The released familiar of the soldier that walks; a flying one is left where it is.
CUnidad* FamiliarEnTierra(const CUnidad* unidad) {
    const TRegistroFamiliar* registro = unidad->DarRegistroFamiliar();
    CMundo* mundo = unidad->DarMundo();
    if (!registro || registro->id == -1 || !mundo) {
        return nullptr;
    }
    CEnte* ente = mundo->DarTablaEntes().BuscarHandle(registro->id);
    CUnidad* familiar = ente ? ente->ComoUnidad() : nullptr;
    return familiar && !familiar->EsVoladora() ? familiar : nullptr;
}

// The familiar goes back to its master's side at once, and its troop with it, idle.
void RecolocarFamiliar(CTropa* tropa, const CUnidad* amo, CUnidad* familiar) {
    const TVector3 punto = amo->DarPosicionFamiliar();
    familiar->Colocar(punto.x, punto.z);
    AsentarUnidad(familiar, tropa);
    if (CTropa* suTropa = familiar->DarTropa()) {
        suTropa->PonerPosicion(familiar->DarPosicion3D(), false, -1, false);
        suTropa->DarControl().AnularOrden();
        (void)suTropa->DarControl().Parar();
    }
    for (const char* nombre :
         {NombreInterno("SOLTAR_FAMILIAR_HALCON"), NombreInterno("SOLTAR_FAMILIAR_LOBO")}) {
        if (tropa->TieneHabilidadActiva(nombre)) {
            tropa->QuitarHabilidadPorNombre(nombre);
        }
    }
}

}  // namespace

void CControlTropa::RefrescarSiSeleccionada() const {
    IInterfazJuego* interfaz = Interfaz(tropa);
    if (interfaz && tropa->EstaSeleccionada()) {
        interfaz->RefrescarSeleccion();
    }
}

int32_t IndiceEfectoTransformacion(int32_t efectos, int32_t unidades) {
    if (efectos <= 0) {
        return -1;
    }
    const int32_t indice = (efectos * unidades - 1) / kUnidadesPorEfecto;
    return std::clamp(indice, 0, efectos - 1);
}

// --- transformations ---

bool CControlTropa::Transformar(int32_t modo, bool cancelar) {
    if (cancelar) {
        return CancelarTransformacion(modo);
    }
    return modo == kModoCenturion ? TransformarACenturion() : TransformarALigera();
}

bool CControlTropa::TransformarALigera() {
    if (!tropa->PuedeTransformarALigera(false)) {
        return false;
    }
    IniciarTransformacion(kModoLigera);
    return true;
}

bool CControlTropa::TransformarACenturion() {
    if (!tropa->PuedeTransformarACenturion(false)) {
        return false;
    }
    if (CCivilizacion* civilizacion = tropa->DarCivilizacion()) {
        civilizacion->SumarCenturiones(1);
    }
    IniciarTransformacion(kModoCenturion);
    return true;
}

void CControlTropa::IniciarTransformacion(int32_t modo) {
    (void)Parar();
    esperaTransformacion = kEsperaTransformacion;
    modoTransformacion = modo;
    const TDefRaza* raza = tropa->DarRaza();
    efectoTransformacion = IndiceEfectoTransformacion(raza ? raza->numEfectosTransformacion : 0,
                                                      tropa->DarNumUnidadesFormacion());
    MostrarUnidades(tropa, false);
    RefrescarSiSeleccionada();
}

bool CControlTropa::CancelarTransformacion(int32_t modo) {
    const bool permitido = modo == kModoCenturion ? tropa->PuedeAbortarTransformacionACenturion()
                                                  : tropa->EstaTransformandoALigera();
    if (!permitido || modoTransformacion != modo || esperaTransformacion == 0) {
        return false;
    }
    if (modo == kModoCenturion) {
        if (CCivilizacion* civilizacion = tropa->DarCivilizacion()) {
            civilizacion->SumarCenturiones(-1);
        }
    }
    esperaTransformacion = 0;
    modoTransformacion = 0;
    efectoTransformacion = -1;
    MostrarUnidades(tropa, true);
    Formar(false);
    RefrescarSiSeleccionada();
    return true;
}

void CControlTropa::TerminarTransformacion(int32_t modo) {
    efectoTransformacion = -1;
    if (modo == kModoLigera) {
        CompletarLigera();
    } else if (modo == kModoCenturion) {
        CompletarCenturion();
    }
    Formar(false);
}

void CControlTropa::CompletarLigera() {
    if (!tropa->PuedeTransformarALigera(true)) {
        return;
    }
    MostrarUnidades(tropa, true);
    tropa->CambiarTipo(TipoDeRaza(tropa, false), false);
    RefrescarSiSeleccionada();
}

void CControlTropa::CompletarCenturion() {
    if (CCivilizacion* civilizacion = tropa->DarCivilizacion()) {
        civilizacion->SumarCenturiones(-1);
    }
    // The count of the troop's own transformation is out again, so the check sees room.
    if (!tropa->PuedeTransformarACenturion(true)) {
        return;
    }
    MostrarUnidades(tropa, true);
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        if (!unidad->EsEspecial() && unidad->DarVida() > 0) {
            PromoverCenturion(unidad);
            return;
        }
    }
}

void CControlTropa::PromoverCenturion(CUnidad* unidad) {
    const TDefUnidad* tipo = TipoDeRaza(tropa, true);
    TVector2D punto = tropa->DarPosicion2D();
    if (unidad->DarFila() >= 0 && unidad->DarColumna() >= 0) {
        punto = tropa->DarPosicionFormacion(unidad->DarFila(), unidad->DarColumna(), false);
    }
    CTropa* nueva = CrearTropaDeTipo(tropa, tipo, punto);
    if (!nueva) {
        return;
    }
    tropa->QuitarUnidad(unidad);
    (void)unidad->CambiarDefinicion(tipo);
    if (!nueva->AnyadirUnidad(unidad)) {
        // The soldier cannot join: it goes back where it came from, and the empty troop goes.
        (void)tropa->AnyadirUnidad(unidad);
        tropa->DarMundo()->DestruirTropa(nueva);
        return;
    }
    nueva->CambiarFormacion(nueva->DarFormacion());
    RefrescarSiSeleccionada();
    nueva->CopiarPropiedadesIA(tropa);
    AvisarDerivada(tropa, nueva);
}

// --- splitting and adding soldiers ---

CTropa* CControlTropa::Dividir(int32_t n, bool apartar, bool reformar, bool puntosTropa,
                               bool sinPrueba) {
    ultimaDivision = n;
    if (!sinPrueba && !tropa->PuedeSepararse(n, puntosTropa)) {
        return nullptr;
    }
    if (tropa->DarNumUnidadesFormacion() < 2 || tropa->DarIdMaquina() != -1) {
        return nullptr;
    }
    // Only the march stops: a troop at building work keeps its building.
    if (CMovimientoTropa* movimiento = Movimiento()) {
        movimiento->PararSiAvanza();
    }
    CTropa* nueva = CrearTropaDeTipo(tropa, tropa->DarDefUnidad(), tropa->DarPosicion2D());
    if (!nueva) {
        return nullptr;
    }
    nueva->CopiarPropiedadesIA(tropa);
    CopiarActitud(nueva);
    nueva->PonerMana(0);
    tropa->TransferirUnidades(n, nueva);
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const CDefFormacion* muralla = tipo ? tipo->DarFormacionMuralla() : nullptr;
    nueva->CambiarFormacion(nueva->EstaEnMuralla() && muralla ? muralla : tropa->DarFormacion());
    nueva->PonerFlags(nueva->DarFlags() | kTropaDividida);
    if (reformar) {
        Formar(false);
    }
    EnviarDividida(nueva, apartar);
    HeredarDivision(nueva);
    return nueva;
}

void CControlTropa::CopiarActitud(CTropa* nueva) const {
    CCerebroTropa* suyo = nueva->DarCerebro();
    const CCerebroTropa* mio = Cerebro();
    if (!suyo || !mio) {
        return;
    }
    if ((mio->DarFlags() & CEREBRO_OFENSIVO) != 0) {
        (void)suyo->PonerActitudOfensiva();
    } else if ((mio->DarFlags() & CEREBRO_DEFENSIVO) != 0) {
        (void)suyo->PonerActitudDefensiva();
    }
}

// Sent away, the new troop walks two cells off and, when a human player's troop held a point,
// holds there; kept in place, it holds where it stands and takes the old troop's waypoints.
void CControlTropa::EnviarDividida(CTropa* nueva, bool apartar) {
    const CCerebroTropa* mio = Cerebro();
    const CCivilizacion* civilizacion = tropa->DarCivilizacion();
    const bool mantener = mio && (mio->DarFlags() & CEREBRO_MANTENER_PUNTO) != 0 &&
                          !(civilizacion && civilizacion->DarEstrategia());
    CCerebroTropa* suyo = nueva->DarCerebro();
    if (!apartar) {
        if (mantener) {
            (void)nueva->MantenerPosicion();
        }
        if (mio && suyo && mio->DarNumDestinos() > 0) {
            suyo->GuardarDestino(mio->DarDestino(), mio->DarMurallaDestino());
        }
        return;
    }
    const TVector2D origen = tropa->DarPosicion2D();
    const TVector2D punto =
        CrearVector2D(origen.x + kApartarDividida, origen.z + kApartarDividida);
    const CMuralla* muralla = MurallaEn(punto);
    TOrdenTropa orden = Registro(OT_MOVER, punto, muralla ? muralla->id : -1);
    orden.tipoAccion = kAccionMover;
    nueva->DarControl().EncolarOrden(orden);
    if (mantener && suyo) {
        suyo->MantenerPunto(punto, orden.valor);
    }
}

// What the new part of a split keeps of the old: the protected troop, the selection, its running
// and the target the old one fights.
void CControlTropa::HeredarDivision(CTropa* nueva) const {
    AvisarDerivada(tropa, nueva);
    const CComportamientoTropa* mio = Comportamiento();
    CComportamientoTropa* suyo = nueva->DarComportamiento();
    if (mio && suyo && mio->DarIdTropaProtegida() != -1) {
        suyo->Proteger(mio->DarIdTropaProtegida());
    }
    IInterfazJuego* interfaz = Interfaz(tropa);
    if (interfaz && tropa->EstaSeleccionada()) {
        interfaz->SeleccionarEnte(nueva, true);
    }
    if (tropa->TieneHabilidadActiva(kHabilidadCegar)) {
        // The blinding is passed on, not paid for again.
        const int32_t mana = nueva->DarMana();
        nueva->ActivarHabilidadPorNombre(kHabilidadCegar, nullptr);
        nueva->PonerMana(mana);
    }
    if (tropa->EstaCorriendo()) {
        nueva->PonerCorrer(true);
    }
    if (mio && suyo && mio->EstaEnCombate() && mio->DarIdObjetivoActual() != -1) {
        suyo->Atacar(mio->DarIdObjetivoActual(), true);
    }
}

bool CControlTropa::AnyadirUnidades(int32_t cuantas) {
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    CMundo* mundo = tropa->DarMundo();
    if (!tropa->PuedeVariarUnidades(cuantas) || !tipo || !mundo) {
        return false;
    }
    const TVector2D punto = tropa->DarPosicion2D();
    const CMovimientoTropa* movimiento = Movimiento();
    for (int32_t i = 0; i < cuantas; i++) {
        auto* unidad = new (std::nothrow) CUnidad;
        if (!unidad || unidad->Init(tipo->tipo, CrearVector3(0.0f, 0.0f, 0.0f), 0.0f, mundo) != 0 ||
            !tropa->AnyadirUnidad(unidad)) {
            delete unidad;
            break;
        }
        tropa->PonerDefFormacion(tropa->DarFormacion());
        unidad->Colocar(punto.x, punto.z);
        if (!unidad->EsVoladora() && movimiento && unidad->DarMovimientoBase()) {
            unidad->DarMovimientoBase()->PonerMuralla(movimiento->DarMuralla());
        }
    }
    tropa->CambiarFormacion(tropa->DarFormacion());
    return true;
}

// --- taking a special soldier out ---

CTropa* CControlTropa::SacarEspecial(int32_t idUnidad) {
    CEnte* ente = BuscarEnte(idUnidad);
    CUnidad* unidad = ente ? ente->ComoUnidad() : nullptr;
    if (!unidad || !tropa->PuedeSacarUnidadEspecial(unidad)) {
        return nullptr;
    }
    (void)Parar();
    // The special soldier leaves from where it stands.
    const TVector2D punto = unidad->DarPosicion2D();
    CTropa* nueva = unidad->DarDefUnidad() == tropa->DarDefUnidad()
                        ? CederOrdinarias(punto)
                        : SacarUnidad(unidad, punto);
    if (!nueva) {
        return nullptr;
    }
    nueva->CambiarFormacion(nueva->DarFormacion());
    if (CReceptorTropa* receptor = tropa->DarReceptor()) {
        receptor->TropaDerivada(tropa->DarHandle(), nueva->DarHandle());
    }
    AvisarSalidaEspecial(nueva);
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    if ((tipo && tipo->tipoEspecial == ESPECIAL_MAQUINA) || tropa->DarIdMaquina() != -1) {
        tropa->CambiarFormacion(tipo ? tipo->formacionEstandar : tropa->DarFormacion());
    }
    return nueva;
}

// The special soldier is of the troop's own type: the other soldiers leave it instead.
CTropa* CControlTropa::CederOrdinarias(const TVector2D& punto) {
    const TDefUnidad* otro = nullptr;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo && !otro; nodo = nodo->siguiente) {
        if (!nodo->elemento->EsEspecial()) {
            otro = nodo->elemento->DarDefUnidad();
        }
    }
    CTropa* nueva = otro ? CrearTropaDeTipo(tropa, otro, punto) : nullptr;
    if (!nueva) {
        return nullptr;
    }
    tropa->CederUnidadesDeTipo(nueva);
    // The ordinary soldiers were what others fought: they now fight the new troop.
    const int32_t idNueva = nueva->DarHandle();
    tropa->DarMundo()->AvisarCambioTropa(tropa->DarHandle(), &idNueva);
    const bool cogerSoltar = (tropa->DarDefUnidad()->flags & FLAG_COGER_SOLTAR) != 0;
    for (auto* nodo = nueva->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* soldado = nodo->elemento;
        soldado->PonerFlags(soldado->DarFlags() & ~kUnidadCargada);
        if (cogerSoltar && (soldado->DarFlags() & kUnidadSinSoltar) == 0) {
            (void)soldado->OrdenIndicador(kOrdenIndicadorSoltar);
        }
    }
    return nueva;
}

CTropa* CControlTropa::SacarUnidad(CUnidad* unidad, const TVector2D& punto) {
    CTropa* nueva = CrearTropaDeTipo(tropa, unidad->DarDefUnidad(), punto);
    if (!nueva) {
        return nullptr;
    }
    tropa->QuitarUnidad(unidad);
    if (!nueva->AnyadirUnidad(unidad)) {
        (void)tropa->AnyadirUnidad(unidad);
        tropa->DarMundo()->DestruirTropa(nueva);
        return nullptr;
    }
    Formar(false);
    return nueva;
}

void CControlTropa::AvisarSalidaEspecial(CTropa* nueva) const {
    IInterfazJuego* interfaz = Interfaz(tropa);
    if (!interfaz) {
        return;
    }
    const TDefUnidad* suyo = nueva->DarDefUnidad();
    if (tropa->EstaSeleccionada()) {
        if (!(suyo && suyo->tipoEspecial == ESPECIAL_MAQUINA)) {
            interfaz->SeleccionarEnte(nueva, true);
        }
        interfaz->RefrescarSeleccion();
    } else {
        interfaz->SeleccionarEnte(nueva, false);
    }
}

// --- placing at once ---

bool CControlTropa::Recolocar() {
    if (!tropa->PuedeRecolocar()) {
        return false;
    }
    bool sobrePuente = false;
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        int32_t idPuente = -1;
        // The first soldier on a bridge's deck puts the others' places on that bridge too.
        if (!sobrePuente && nodo->elemento->EstaSobrePuente(&idPuente)) {
            tropa->PonerIdPuenteColocacion(idPuente);
            sobrePuente = true;
        }
        RecolocarUnidad(nodo->elemento);
    }
    if (!sobrePuente) {
        tropa->PonerIdPuenteColocacion(-1);
    }
    tropa->AvisarMaquina();
    if (CMovimientoTropa* movimiento = Movimiento()) {
        movimiento->AsignarTramoFilas();
    }
    tropa->PonerUnidadesConAccion(0);
    return true;
}

// The soldier stands on its place at once, stopped, with its automatic order; a walking
// familiar comes back to its side.
void CControlTropa::RecolocarUnidad(CUnidad* unidad) {
    CUnidad* familiar = FamiliarEnTierra(unidad);
    CMovimientoTropa* movimiento = Movimiento();
    const CMapaLogico* mapa = tropa->DarMapa();
    // On the way, the place's wall section (or the gate the troop passes) goes with the soldier.
    if (movimiento && mapa && movimiento->DarTramos().DarNumElementos() > 0) {
        CMuralla* muralla = movimiento->DarMuralla();
        if (!muralla || muralla->tipo != MURALLA_PUERTA) {
            muralla = mapa->DarMurallaEnPunto(
                tropa->DarPosicionFormacion(unidad->DarFila(), unidad->DarColumna(), false), false);
        }
        for (CUnidad* quien : {unidad, familiar}) {
            if (quien && quien->DarMovimientoBase()) {
                quien->DarMovimientoBase()->PonerMuralla(muralla);
            }
        }
    }
    TVector2D punto;
    bool movido = false;
    tropa->DarPosicionValidaFormacion(&punto, unidad->DarFila(), unidad->DarColumna(),
                                      unidad->EsEspecial() && !unidad->EsMaquina(), &movido,
                                      nullptr);
    unidad->Colocar(punto.x, punto.z);
    const uint32_t flags = unidad->DarFlags();
    unidad->PonerFlags(flags & ~kUnidadMarcaAplicada);
    if ((flags & kUnidadMarcaVisible) != 0) {
        unidad->PonerMarcaCivilizacion(false);
    }
    AsentarUnidad(unidad, tropa);
    if (familiar) {
        RecolocarFamiliar(tropa, unidad, familiar);
    }
}

bool CControlTropa::ColocarEnPunto(const TVector2D& punto, bool anularAntes) {
    if (!tropa->PuedeColocarEnPunto(punto)) {
        return false;
    }
    const CMapaLogico* mapa = tropa->DarMapa();
    CMuralla* muralla = mapa ? mapa->DarMurallaEnPunto(punto, false) : nullptr;
    if (!muralla && mapa) {
        muralla = mapa->DarMurallaEnPunto(punto, true);
    }
    if (anularAntes) {
        AnularOrden();
    }
    tropa->PonerOculta(false);
    const TDefUnidad* tipo = tropa->DarDefUnidad();
    const CDefFormacion* formacion = tipo ? tipo->formacionEstandar : nullptr;
    if (muralla && muralla->tipo != MURALLA_PUERTA && tipo && tipo->DarFormacionMuralla()) {
        formacion = tipo->DarFormacionMuralla();
    }
    if (CMovimientoTropa* movimiento = Movimiento()) {
        movimiento->PonerMuralla(muralla);
    }
    tropa->Colocar(punto, true);
    if (formacion && (muralla || formacion != tropa->DarFormacion())) {
        tropa->CambiarFormacion(formacion);
    }
    for (auto* nodo = tropa->DarUnidades().DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        if (!unidad->EsVoladora() && unidad->DarMovimientoBase()) {
            unidad->DarMovimientoBase()->PonerMuralla(muralla);
        }
    }
    return true;
}

// Each soldier's own return to its master comes with the soldiers' familiars; until then the
// troop's familiar returns through the familiar action.
bool CControlTropa::RegresarFamiliares() {
    (void)RegresarFamiliarAccion();
    RefrescarSiSeleccionada();
    return true;
}
