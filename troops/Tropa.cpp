/*
 * Keeps a group of soldiers acting as one entity on the map, from its creation through each tick
 * to its teardown. Init builds the helper objects, takes the type's settings and then places the
 * troop; Actualizar steps the soldiers first, then movement, control and brain, then mana, effects
 * and scouting. Soldiers come in through AnyadirUnidad and leave through QuitarUnidad, which
 * adjust the shared totals of health and special soldiers along with the list. Move orders pass
 * through control, brain and movement, while PonerPosicion carries the troop's place into sectors,
 * zones and vision. End releases the soldiers before the helpers and closes the base entity last.
 */
#include "troops/Tropa.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>

#include "base/Mensajes.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "combat/ExploracionTropa.h"
#include "combat/FabricaComportamientos.h"
#include "defs/DefFormacion.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "map/Obstaculo.h"
#include "movement/presentation/DepuracionTropa.h"
#include "movement/presentation/IconosTropa.h"
#include "movement/FilaFormacion.h"
#include "movement/MovimientoTropa.h"
#include "movement/MovimientoUnidad.h"
#include "movement/presentation/PendonTropa.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "movement/Proyectil.h"
#include "movement/presentation/EmisorTropa.h"
#include "movement/presentation/FabricaEmisores.h"
#include "orders/Aleatorio.h"
#include "structures/Estructura.h"
#include "structures/OcupacionTorreAsalto.h"
#include "troops/CerebroTropa.h"
#include "troops/Civilizacion.h"
#include "troops/PropiedadIA.h"
#include "troops/Unidad.h"
#include "movement/presentation/IObjetos3D.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/ListaZonas.h"
#include "world/Mundo.h"

namespace {

constexpr float kDosPi = 6.283184f;
constexpr int32_t kPasoListas = 32;

// The in-game interface of the world's game mode; null headless.
IInterfazJuego* InterfazDe(const CMundo* mundo) {
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    return modo ? modo->DarInterfaz() : nullptr;
}

// The special kind of a soldier's definition; -1 for none.
int32_t ClaseEspecial(const CUnidad* unidad) {
    const TDefUnidad* def = unidad->DarDefUnidad();
    return def ? def->tipoEspecial : -1;
}

int32_t ManaMaximo(const TDefUnidad* def) { return def ? def->manaMaximo : 0; }

// Takes the pointer by reference so the member itself ends up null. Several members are destroyed
// from more than one method, and a second call then only deletes null, which does nothing.
template <class T>
void Destruir(T*& objeto) {
    delete objeto;
    objeto = nullptr;
}

}  // namespace

CTropa::CTropa() = default;

CTropa::~CTropa() {
    End();
    // A troop that was never initialised may still hold soldiers, a projectile and a carrier.
    DestruirUnidades();
    DestruirProyectil(proyectil);
    Destruir(ocupacion);
}

int CTropa::Init(CMundo* nuevoMundo) {
    int resultado = CEnte::Init(nuevoMundo);
    PonerTipo(TIPO_TROPA);
    return resultado;
}

int CTropa::Init(float orientacion, const char* nombreTipo, const TVector3& punto,
                 CMapaLogico* /*mapa*/, CMundo* nuevoMundo) {
    // Ending any earlier life first lets the same object be initialised again. A non-zero result
    // can leave helper objects already built, and FLAG_TROPA_INICIALIZADA is then not reached.
    End();
    CEnte::Init(nuevoMundo);
    PonerTipo(TIPO_TROPA);
    if (SinId()) {
        return 1;
    }
    ticks = 0;
    // The type is looked up before the subobjects because the sound emitter and the explorer
    // depend on it. A name that matches nothing still gets through CrearSubobjetos with a null
    // type and is refused just after, with a message.
    tipo = BuscarDefUnidad(nombreTipo);
    int resultado = CrearSubobjetos();
    if (resultado != 0) {
        return resultado;
    }
    if (!tipo) {
        char texto[kLongitudFormacionPendiente + 32];
        std::snprintf(texto, sizeof(texto), "Tipo de tropa %s no encontrada",
                      nombreTipo ? nombreTipo : "");
        MostrarMensaje(texto, "Error", kMensajeError);
        return 1;
    }
    TomarMovimientoTipo();
    CrearComportamiento();
    resultado = CrearOcupacion();
    if (resultado != 0) {
        return resultado;
    }
    idTropaObjetivo = -1;
    idEstructuraObjetivo = -1;
    resultado = IniciarIconos();
    if (resultado != 0) {
        return resultado;
    }
    if (IInterfazJuego* interfaz = InterfazDe(nuevoMundo)) {
        interfaz->RegistrarEnte(DarHandle(), TIPO_TROPA, 1);
    }
    PonerAngulo(orientacion);
    // This overwrites the whole flags word and resets the soldier count, so it has to come before
    // any step whose flags must last.
    PonerValoresIniciales();
    // The soldier count is still zero, so asking to shift the places has no effect here. The final
    // argument enters the troop in its sector as new, where a later move would take it from its
    // old sector to the next.
    PonerPosicion(punto, true, -1, true);
    ColocarEnMurallaInicial();
    ActualizarEsquinas();
    if (cerebro && (tipo->flags & FLAG_SIEMPRE_AGRESIVO) != 0) {
        cerebro->PonerActitudOfensiva();
    }
    ActualizarObstaculosCercanos();
    ActivarHabilidadesAutomaticas();
    // Set at the very end because PonerPosicion asks for this flag before it lets a change of cell
    // update zones and vision.
    flags |= FLAG_TROPA_INICIALIZADA;
    return 0;
}

void CTropa::TomarMovimientoTipo() {
    movimiento->ActualizarMascaraCasillas();
    movimiento->ActualizarMascaraTerrenos();
    // The type gives its turn speed per second and the movement wants it per tick, hence the
    // division. A type whose speed is zero gets kDosPi, one whole turn a second.
    movimiento->PonerVelocidadGiro(
        (tipo->velocidadGiro != 0.0f ? tipo->velocidadGiro : kDosPi) /
        static_cast<float>(kTicksPorSegundo));
}

void CTropa::PonerValoresIniciales() {
    PonerFilas(nullptr, 0);
    numUnidadesFormacion = 0;
    numEspeciales = 0;
    formacion = nullptr;
    idCenturion = -1;
    idMedico = -1;
    idMaquina = -1;
    tipoTripulacion = nullptr;
    std::memset(puntoVision, 0, sizeof(puntoVision));
    radioVision = 0;
    banderasVision = 0;
    unidadesConAccion = 0;
    tickMarcaCeldas = 0;
    flags = kFlagsTropaNueva;
    bloqueos = 0;
    marcas = 0;
    habilidadesActivas[0] = habilidadesActivas[1] = 0;
    valorGuardado = 0;
    formacionPendiente[0] = '\0';
    idConstruccion = -1;
    idEspejismo = -1;
    idEstructuraEntrada = -1;
    idPuenteColocacion = -1;
    idUnidadVinculada = -1;
    idFuenteRegeneracion = -1;
    mana = 0;
    // Starting at 1 makes the first Actualizar bring it to zero and scare the birds at once. It is
    // then reloaded with 10, so the work falls on ticks 1, 11, 21 and so on.
    cuentaDiez = 1;
    peticionResalte = 0;
    enTorre = 0;
    marcaIA = 0;
    unidadesAsignadas = 0;
    opciones = 0;
    vida = 0;
    marcaGuardada = 0;
    tickRegeneracion = 0;
    unidadesVivas = 0;
    contadorEfectos = 0;
    soldadosQuemandose = 0;
    cuentaHabilidad = 0;
    valorHabilidad = 0;
    contadorComportamiento = 0;
    tickRegion = 0;
}

// A troop that does not fly and stands on a wall section (gates first) is put on it.
void CTropa::ColocarEnMurallaInicial() {
    if (!DarMapa() || (tipo->flags & FLAG_VOLADORA) != 0) {
        return;
    }
    const TVector2D punto = DarPosicion2D();
    CMuralla* muralla = DarMapa()->DarMurallaEnPunto(punto, true);
    if (!muralla) {
        muralla = DarMapa()->DarMurallaEnPunto(punto, false);
    }
    if (muralla) {
        // Once the movement knows its wall, PonerPosicion keeps the height it is given and no
        // longer reads the terrain's. The position set earlier in Init used the ground height, so
        // the walkway height is written directly here.
        movimiento->PonerMuralla(muralla);
        PonerPosicion3D(CrearVector3(punto.x, muralla->alturaPaseo, punto.z));
    }
}

// Stops at the first helper that fails and returns its code; a failed allocation counts as 1. The
// caller must not go on after a non-zero result, since the members further down have not been set
// yet.
int CTropa::CrearSubobjetos() {
    movimiento = new (std::nothrow) CMovimientoTropa;
    int resultado = movimiento ? movimiento->Init(this) : 1;
    if (resultado != 0) {
        return resultado;
    }
    cuerpoDepuracion = new (std::nothrow) CDepuracionTropa;
    resultado = cuerpoDepuracion ? cuerpoDepuracion->Init(this, DarMundo()) : 1;
    if (resultado != 0) {
        return resultado;
    }
    resultado = CrearEmisorSonidos();
    if (resultado != 0) {
        return resultado;
    }
    resultado = control.Init(this);
    if (resultado != 0) {
        return resultado;
    }
    if (tipo && (tipo->flags & FLAG_EXPLORADOR) != 0) {
        exploracion = new (std::nothrow) CExploracionTropa;
        resultado = exploracion ? exploracion->Init(this, kPesoDistanciaExploracion,
                                                    kPesoVecinasExploracion,
                                                    kPesoEstructurasExploracion)
                                : 1;
        if (resultado != 0) {
            return resultado;
        }
    }
    resultado = VaciarContenedores();
    if (resultado != 0) {
        return resultado;
    }
    arma = nullptr;
    armasFormacion = nullptr;
    esperaVista = 0;
    civilizacion = nullptr;
    valorOyente = 0;
    receptor = nullptr;
    comportamiento = nullptr;
    cerebro = nullptr;
    proyectil = nullptr;
    // These two allocations are not checked here; IniciarIconos reports a null one when Init
    // reaches it.
    iconos = new (std::nothrow) CIconosTropa;
    pendon = new (std::nothrow) CPendonTropa;
    std::memset(esquinas, 0, sizeof(esquinas));
    anchoFormacion = 0.0f;
    fondoFormacion = 0.0f;
    return 0;
}

int CTropa::CrearEmisorSonidos() {
    auto* emisorTropa = static_cast<CEmisorTropa*>(CrearEmisorTropa(TipoEmisorTropa(tipo)));
    if (!emisorTropa) {
        return 1;
    }
    emisorTropa->AsignarDuenyo(this);
    PonerEmisor(emisorTropa);
    return 0;
}

int CTropa::VaciarContenedores() {
    unidades.Vaciar();
    obstaculosCercanos.Vaciar();
    unidadesApartadas.Vaciar();
    unidadesDetenidas.Vaciar();
    zonas.Vaciar();
    propiedadesIA.Vaciar();
    espejismos.Vaciar();
    // The effects belong to the troop and must be deleted while the array still holds them,
    // because the Init below starts it afresh.
    for (int32_t i = 0; i < efectos.DarNumElementos(); i++) {
        delete efectos[i];
    }
    habilidadesActivas[0] = habilidadesActivas[1] = 0;
    // The results are joined with a bitwise or so that every array is initialised even when an
    // earlier one fails. A logical or would stop at the first non-zero result. Zero comes back
    // only when all of them succeed.
    return reservas.Init(kPasoListas, kPasoListas) | celdasVision.Init(kPasoListas, kPasoListas) |
           celdasMarcadas.Init(kPasoListas, kPasoListas) |
           habilidades.Init(kPasoListas, kPasoListas) |
           idsPendientes.Init(kPasoListas, kPasoListas) | efectos.Init(kPasoListas, kPasoListas) |
           habilidadesMarcadas.Init(kPasoListas, kPasoListas);
}

int CTropa::IniciarIconos() {
    if (!iconos || !pendon) {
        return 1;
    }
    // Without a game interface the table stays null and the icons are initialised with that null,
    // so a headless world follows the same path.
    IInterfazJuego* interfaz = DarInterfazDe(DarMundo());
    IObjetos3D* tabla = interfaz ? interfaz->DarObjetos3D() : nullptr;
    int resultado = iconos->Init(tabla, DarHandle(), DarMundo());
    return resultado != 0 ? resultado : pendon->Init(tabla, DarMundo(), this);
}

void CTropa::PonerOcupacion(COcupacionTorreAsalto* nueva) {
    // The troop owns the carrier and deletes the one it replaces. Being given the pointer it
    // already holds must change nothing, or the object would be destroyed and then kept.
    if (nueva != ocupacion) {
        Destruir(ocupacion);
        ocupacion = nueva;
    }
}

void CTropa::CrearComportamiento() {
    // Both Init and CambiarTipo come through here, so the old behaviour and brain are destroyed
    // before new ones are made from the current type. The factories can return null, which is why
    // the other methods test both pointers before using them.
    Destruir(comportamiento);
    comportamiento = CrearComportamientoTropa(TipoComportamientoTropa(tipo));
    if (comportamiento) {
        (void)comportamiento->InitTropa(this);
    }
    Destruir(cerebro);
    cerebro = CrearCerebroTropa(TipoCerebroTropa(tipo));
    if (cerebro) {
        cerebro->Init(this);
    }
    // The usable abilities are the type's, made again with it.
    CrearHabilidades();
}

void CTropa::CrearHabilidades() {
    if (!tipo || habilidades.Init(kPasoListas, kPasoListas) != 0) {
        return;
    }
    for (int i = 0; i < tipo->habilidades.DarNumElementos(); i++) {
        // A name with no definition is passed over, so this list can be shorter than the type's
        // and the same index need not mean the same ability in both.
        if (TDefHabilidad* habilidad = BuscarDefHabilidad(tipo->habilidades[i])) {
            (void)habilidades.Insertar(habilidad, -1);
        }
    }
}

void CTropa::End() {
    if (!EstaInicializado()) {
        return;
    }
    flags |= FLAG_TROPA_DESTRUYENDOSE;
    VaciarColaEntrenamiento();
    Destruir(iconos);
    Destruir(pendon);
    QuitarProyectil();
    // The soldiers go while movement, control and behaviour still exist, as DestruirSubobjetos
    // takes those away next.
    DestruirUnidades();
    QuitarVision();
    DestruirSubobjetos();
    // Leaving the sector and the interface needs the handle, the map and the position, so both are
    // done before CEnte::End.
    if (DarMapa() && DarHandle() != -1) {
        DarMapa()->QuitarTropaDeSector(DarHandle(), DarPosicion2D());
    }
    if (IInterfazJuego* interfaz = InterfazDe(DarMundo())) {
        interfaz->OlvidarEnte(DarHandle(), nullptr);
    }
    CEnte::End();
}

void CTropa::DestruirUnidades() {
    while (CLista<CUnidad*>::TNodo* nodo = unidades.DarCabeza()) {
        CUnidad* unidad = nodo->elemento;
        // The node is unlinked before its soldier is destroyed. The list therefore never holds a
        // dead pointer, and each pass of the loop finds a new head until none is left.
        unidades.QuitarNodo(nodo);
        if (DarMundo()) {
            DarMundo()->DestruirUnidad(unidad);
        } else {
            delete unidad;
        }
    }
    numUnidadesFormacion = 0;
}

void CTropa::DestruirSubobjetos() {
    // The rows go first: the movement's route they point into goes with it.
    PonerFilas(nullptr, 0);
    Destruir(movimiento);
    Destruir(cuerpoDepuracion);
    control.End();
    Destruir(cerebro);
    Destruir(comportamiento);
    Destruir(ocupacion);
    if (exploracion) {
        exploracion->End();
        Destruir(exploracion);
    }
    // The list does not free what it points to, so each property is deleted by hand here.
    // VaciarContenedores would only drop the nodes.
    while (CLista<CPropiedadIA*>::TNodo* nodo = propiedadesIA.DarCabeza()) {
        delete nodo->elemento;
        propiedadesIA.QuitarNodo(nodo);
    }
    (void)VaciarContenedores();
    reservas.End();
    celdasVision.End();
    celdasMarcadas.End();
    habilidades.End();
    idsPendientes.End();
    efectos.End();
    habilidadesMarcadas.End();
}

const char* CTropa::DarNombreTipo() const { return tipo ? tipo->tipo : "TROPA"; }

void CTropa::Actualizar() {
    ticks++;
    if (DarEmisor()) {
        DarEmisor()->Actualizar();
    }
    // Clears bits 0x4 and 0x8, and a request then sets 0x8 and 0x10. Bit 0x8 thus lasts only while
    // requests keep coming, whereas 0x10 is not cleared here: a value of 0x18 with no new request
    // becomes 0x10.
    marcas &= ~0xCu;
    if (peticionResalte != 0) {
        marcas |= 0x18;
    }
    peticionResalte = 0;
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->Actualizar();
        if (idsPendientes.DarNumElementos() > 0) {
            SeguirUnidadesMuralla();
        }
    }
    if (movimiento) {
        movimiento->Actualizar();
    }
    control.Actualizar();
    if (cerebro) {
        cerebro->Actualizar();
    }
    if (cuerpoDepuracion) {
        cuerpoDepuracion->Actualizar();
    }
    if (--cuentaDiez <= 0) {
        EspantarPajaros();
        cuentaDiez = 10;
    }
    // The tower steps the troops it carries: their places, boarding, and the way out onto a wall.
    if (ocupacion) {
        ocupacion->Actualizar();
    }
    ActualizarRegionMarcha();
    ActualizarManaYHabilidades();
    // A net that no longer holds lets the troop go.
    if (proyectil && !proyectil->SigueSujeta()) {
        QuitarProyectil();
    }
    // The pointer is tested again because the step above may just have removed the projectile.
    if (proyectil) {
        proyectil->Actualizar();
    }
    ConsumirManaFormacion();
    ActualizarEfectos();
    if ((flags & FLAG_TROPA_OCULTA_BOSQUE) != 0) {
        ActualizarOcultacion();
    }
    if (exploracion && (flags & FLAG_TROPA_EXPLORANDO) != 0) {
        exploracion->Actualizar();
    }
    if (tipo && (tipo->flags & FLAG_FAMILIAR) != 0) {
        ComprobarAmoFamiliar();
    }
}

void CTropa::ActualizarManaYHabilidades() {
    if (PuedeRecuperarMana()) {
        RecuperarMana();
    }
    UsarHabilidadesAutomaticas();
    ActualizarRegeneracion();
    ComprobarFormacionMana();
}

void CTropa::ActualizarRegionMarcha() {
    if (control.DarEstado() != ESTADO_MOVER || !movimiento) {
        return;
    }
    const float velocidad = movimiento->DarVelocidadMaximaUnidades();
    // The wait between refreshes is 10 divided by the fastest soldier's speed, in ticks: at speed
    // 0.5 it is 20 ticks, at speed 2 it is 5. The test for a positive speed comes first and keeps
    // a standing troop from dividing by zero.
    if (velocidad > 0.0f && static_cast<float>(ticks - tickRegion) >= 10.0f / velocidad) {
        tickRegion = ticks;
        ActualizarObstaculosCercanos();
    }
}

bool CTropa::AnyadirUnidad(CUnidad* unidad) {
    // When the list cannot take the soldier nothing else has been touched, so the caller still has
    // it to place elsewhere.
    if (!unidades.Anyadir(unidad)) {
        return false;
    }
    numUnidadesFormacion++;
    unidad->PonerTropa(this);
    if (unidad->EstaQuemandose()) {
        SumarQuemandose(1);
    }
    if (civilizacion) {
        civilizacion->AnotarUnidad(DarHandle(), unidad);
    }
    AnotarEspecial(unidad);
    // A machine joining changes how the formation is measured.
    CalcularExtension();
    // A soldier joining later takes the formation's flag as it stands.
    if (formacion && !unidad->EsVoladora() && unidad->DarMovimiento()) {
        unidad->DarMovimiento()->PonerOrientar((formacion->flags & FLAG_NOORIENTAR) != 0);
    }
    unidadesConAccion = 0;
    // Only positive health enters the total, and QuitarUnidad subtracts under the same condition.
    // If one test changes, the other must change too, or the sum drifts away from the soldiers.
    if (unidad->DarVida() > 0) {
        vida += unidad->DarVida();
    }
    ContarCarga(unidad, true);
    return true;
}

void CTropa::ContarCarga(const CUnidad* unidad, bool anyadida) {
    const CComportamientoUnidad* suyo = unidad->DarComportamiento();
    // Joining and leaving both pass here, and the combat flag is read at that moment. A soldier
    // who is not fighting changes no count.
    if (comportamiento && suyo && (suyo->DarFlags() & FLAG_COMPORTAMIENTO_EN_COMBATE) != 0) {
        comportamiento->ContarUnidadEnCombate(anyadida);
    }
}

void CTropa::AnotarEspecial(const CUnidad* unidad) {
    // The array is indexed by the special kind itself, so its order has to match the values from
    // UNIDAD_CENTURION to UNIDAD_MAQUINA. DarUnidadEspecial and OlvidarEspecial depend on the same
    // order.
    int32_t* ids[] = {&idCenturion, &idMedico, &idMaquina};
    const int32_t clase = ClaseEspecial(unidad);
    if (clase >= UNIDAD_CENTURION && clase <= UNIDAD_MAQUINA) {
        *ids[clase] = unidad->DarHandle();
        numEspeciales++;
    }
}

void CTropa::OlvidarEspecial(const CUnidad* unidad) {
    int32_t* ids[] = {&idCenturion, &idMedico, &idMaquina};
    const int32_t clase = ClaseEspecial(unidad);
    // The slot is cleared only when it holds this very soldier's handle, so the departure of
    // another one of the same kind leaves the recorded id and the count alone.
    if (clase >= UNIDAD_CENTURION && clase <= UNIDAD_MAQUINA &&
        *ids[clase] == unidad->DarHandle()) {
        *ids[clase] = -1;
        numEspeciales--;
    }
}

void CTropa::QuitarUnidad(CUnidad* unidad) {
    const int32_t cuenta = unidades.DarNumElementos();
    // The share per soldier is worked out before the list shrinks, and the troop later keeps that
    // share for those who remain. With 100 mana and 3 soldiers the share is 33, so losing one
    // leaves 66; the remainder of the division is dropped.
    const int32_t manaPorUnidad = cuenta > 0 ? mana / cuenta : 0;
    const bool refrescar = civilizacion && civilizacion->OlvidarUnidad(DarHandle(), unidad);
    if (unidad->EstaQuemandose()) {
        SumarQuemandose(-1);
    }
    if (CLista<CUnidad*>::TNodo* nodo = unidades.Buscar(unidad)) {
        numUnidadesFormacion--;
        unidades.QuitarNodo(nodo);
        LiberarPuesto(unidad->DarHandle());
        // The special id must be cleared before the next two calls, because the return to the
        // standard formation looks at idMaquina and the extent depends on whether a machine is
        // present.
        OlvidarEspecial(unidad);
        VolverFormacionEstandarSiFalta();
        CalcularExtension();
    }
    unidadesApartadas.QuitarNodo(unidadesApartadas.Buscar(unidad->DarHandle()));
    mana = manaPorUnidad * unidades.DarNumElementos();
    if (unidad->DarVida() > 0) {
        vida -= unidad->DarVida();
    }
    if (proyectil) {
        proyectil->Colocar(proyectil->DarPosicion(), DarAngulo());
    }
    MermarEspejismos();
    ContarCarga(unidad, false);
    // Only a soldier that still points to this troop is detached; one already claimed by another
    // troop keeps its new owner.
    if (unidad->DarTropa() == this) {
        unidad->PonerTropa(nullptr);
    }
    // The civilisation's answer was taken near the start, but the selection is refreshed only now,
    // when health, mana and the list agree with each other again.
    IInterfazJuego* interfaz = refrescar ? InterfazDe(DarMundo()) : nullptr;
    if (interfaz) {
        interfaz->RefrescarSeleccion();
    }
}

// While the medic who keeps them stays, each mirage loses a soldier with this one; without him
// they are dispelled.
void CTropa::MermarEspejismos() {
    if (espejismos.DarNumElementos() == 0) {
        return;
    }
    // QuitarUnidad forgets special soldiers before it calls this, so the medic's own departure
    // already finds -1 here and ends the mirages in the same call.
    if (idMedico == -1) {
        DisiparEspejismos();
        espejismos.Vaciar();
        return;
    }
    for (CIteradorLista<int32_t> it(&espejismos); !it.Terminado(); it.Siguiente()) {
        // Mirages are kept as handles and looked up each time, so one that has since gone is
        // simply skipped.
        CEnte* ente = DarMundo() ? DarMundo()->DarTablaEntes().BuscarHandle(it.DarElemento())
                                 : nullptr;
        CTropa* espejismo = ente ? ente->ComoTropa() : nullptr;
        CUnidad* perdida = espejismo ? espejismo->DarUnidadAleatoria() : nullptr;
        if (perdida) {
            // The soldier is taken out of the mirage through its own QuitarUnidad, which settles
            // that troop's totals, and only then handed to the world to be destroyed.
            espejismo->QuitarUnidad(perdida);
            DarMundo()->DestruirUnidad(perdida);
        }
    }
}

void CTropa::VolverFormacionEstandarSiFalta() {
    // With a minimum of 10, the formation holds at 10 soldiers and gives way at 9. A troop with a
    // machine is exempt, and below a wall formation is left as it is whatever the number.
    if (!formacion || !tipo || idMaquina != -1 ||
        numUnidadesFormacion >= formacion->minimoUnidades) {
        return;
    }
    const CDefFormacion* estandar = tipo->formacionEstandar;
    if (estandar && estandar != formacion && (formacion->flags & FLAG_MURALLA) == 0) {
        control.PonerFormacion(estandar, false);
        control.Formar(false);
        flags |= FLAG_TROPA_FORMACION_ESTANDAR;
    }
}

void CTropa::CederUnidadesDeTipo(CTropa* otra) {
    CLista<CUnidad*>::TNodo* nodo = unidades.DarCabeza();
    while (nodo) {
        // Read before the transfer, since QuitarUnidad removes the current node from the list.
        CLista<CUnidad*>::TNodo* siguiente = nodo->siguiente;
        CUnidad* unidad = nodo->elemento;
        if (unidad->DarDefUnidad() == otra->tipo) {
            QuitarUnidad(unidad);
            if (!otra->AnyadirUnidad(unidad)) {
                // Back where it was: a soldier in no troop would be lost to every step.
                (void)AnyadirUnidad(unidad);
            }
        }
        nodo = siguiente;
    }
}

// The new type must not be null, as its fields are read directly further down. Special soldiers
// keep their own definition unless todas is set, yet their health still counts in the total, which
// is summed again from zero.
void CTropa::CambiarTipo(const TDefUnidad* nuevo, bool todas) {
    vida = 0;
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        if (todas || !unidad->EsEspecial()) {
            (void)unidad->CambiarDefinicion(nuevo);
            // The new body starts in the default colour.
            if (civilizacion && unidad->DarCuerpo()) {
                unidad->DarCuerpo()->PonerColor(civilizacion->DarIndiceColor());
            }
        }
        vida += unidad->DarVida();
    }
    tipo = nuevo;
    if (mana > ManaMaximo(tipo)) {
        mana = ManaMaximo(tipo);
    }
    // This must follow the assignment of tipo: the factories and the list of abilities all read
    // the member.
    CrearComportamiento();
    (void)CrearEmisorSonidos();
    if (tipo->formacionEstandar) {
        control.PonerFormacion(tipo->formacionEstandar, false);
    }
    // The group number is read before the icons are initialised again and put back afterwards, so
    // the change of type does not cost the troop its group.
    const int32_t grupo = iconos ? iconos->DarNumeroGrupo() : -1;
    if (IniciarIconos() == 0) {
        iconos->PonerNumeroGrupo(grupo);
    }
    if (movimiento) {
        TomarMovimientoTipo();
    }
    flags &= ~FLAG_TROPA_FORMACION_ESTANDAR;
}

CUnidad* CTropa::DarUnidad(int n) const {
    const CLista<CUnidad*>::TNodo* nodo = unidades.DarCabeza();
    // The walk stops at the last node, so an index past the end gives the last soldier: with three
    // soldiers, 7 returns the third. A negative index gives the first, and null means the troop is
    // empty.
    for (int i = 0; nodo && nodo->siguiente && i < n; i++) {
        nodo = nodo->siguiente;
    }
    return nodo ? nodo->elemento : nullptr;
}

CUnidad* CTropa::DarUnidadEspecial(int32_t clase) const {
    const int32_t ids[] = {idCenturion, idMedico, idMaquina};
    // The range is tested before the id is read, because clase is used directly as an index. A
    // null result can also mean that the id is recorded but the soldier no longer exists, a case
    // DarSujetoVida tells apart.
    if (clase < UNIDAD_CENTURION || clase > UNIDAD_MAQUINA || ids[clase] == -1 || !DarMundo()) {
        return nullptr;
    }
    CEnte* ente = DarMundo()->DarTablaEntes().BuscarHandle(ids[clase]);
    return ente ? ente->ComoUnidad() : nullptr;
}

CUnidad* CTropa::DarUnidadAleatoria() const {
    // Random picks may keep landing on special soldiers, so the tries are limited. After them the
    // first ordinary soldier in list order is returned, and null only when there is none.
    for (int intento = 0; intento < kIntentosUnidadAleatoria; intento++) {
        CUnidad* unidad = DarUnidad(AleatorioEntero(numUnidadesFormacion));
        if (unidad && !unidad->EsEspecial()) {
            return unidad;
        }
    }
    for (const CLista<CUnidad*>::TNodo* n = unidades.DarCabeza(); n; n = n->siguiente) {
        if (!n->elemento->EsEspecial()) {
            return n->elemento;
        }
    }
    return nullptr;
}

void CTropa::PonerDefFormacion(const CDefFormacion* def) {
    formacion = def;
    // The ranged weapon wins over the close-combat one when the formation has both. With no
    // formation, or one that has neither, arma is null and the friendly-fire check is not run
    // again.
    arma = def ? (def->armaDistancia ? def->armaDistancia : def->armaCuerpoCuerpo) : nullptr;
    // The friendly-fire check follows the weapon the new formation gives.
    if (arma && comportamiento) {
        comportamiento->ActualizarFuegoAliado();
    }
    armasFormacion = nullptr;
    if (def && tipo && def->defensa[0] != '\0') {
        armasFormacion = const_cast<TDefUnidad*>(tipo)->BuscarDanyoEstado(def->defensa);
    }
    // A formation taken without new rows (on a wall) still spaces them its own way.
    CalcularExtension();
    if (!def) {
        return;
    }
    const bool orientar = (def->flags & FLAG_NOORIENTAR) == 0;
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        if (!unidad->EsVoladora() && unidad->DarMovimiento()) {
            unidad->DarMovimiento()->PonerOrientar(orientar);
        }
    }
}

void CTropa::CambiarFormacion(const CDefFormacion* def) {
    control.PonerFormacion(def, false);
    control.Formar(false);
}

void CTropa::PonerPosicion(const TVector3& punto, bool desplazarPuestos, int32_t numFilasMover,
                           bool registrar) {
    const TVector2D antes = DarPosicion2D();
    const TVector2D despues = CrearVector2D(punto.x, punto.z);
    if (desplazarPuestos && numUnidadesFormacion > 0) {
        // The places move by the difference between the old and new points, so this has to happen
        // while the old position is still known.
        DesplazarPuestos(despues.Diferencia(antes), numFilasMover);
    }
    if (DarMapa()) {
        if (registrar) {
            DarMapa()->AnyadirTropaASector(DarHandle(), despues);
        } else {
            DarMapa()->MoverTropaDeSector(DarHandle(), antes, despues);
        }
    }
    float altura = punto.y;
    // A troop on a wall keeps the height it was given; any other is set on the terrain, whatever
    // height the caller passed.
    if (DarMundo() && (!movimiento || !movimiento->DarMuralla())) {
        altura = DarMundo()->DarAlturasTerreno().DarAltura(punto.x, punto.z);
    }
    PonerPosicion3D(CrearVector3(punto.x, altura, punto.z));
    // Cells are one unit wide and found by cutting off the decimals: going from 12.1 to 12.9 stays
    // in cell 12, while 12.9 to 13.1 enters cell 13 and triggers the costlier updates.
    const bool otraCasilla = static_cast<int>(antes.x) != static_cast<int>(despues.x) ||
                             static_cast<int>(antes.z) != static_cast<int>(despues.z);
    if (otraCasilla && (flags & FLAG_TROPA_INICIALIZADA) != 0) {
        EntrarEnCasilla();
    }
    ActualizarEsquinas();
}

// Zones, the stuck projectile and the vision follow a troop into another cell.
void CTropa::EntrarEnCasilla() {
    if (DarMundo()) {
        DarMundo()->DarListaZonas().ActualizarTropa(*this, tipo, &zonas);
    }
    if (proyectil) {
        proyectil->Colocar(DarPuntoProyectil(), DarAngulo());
    }
    ActualizarVision();
}

const CUnidad* CTropa::DarSujetoVida(bool* falta) const {
    // A machine speaks for the whole troop's health before a centurion does. When the id is
    // recorded but the soldier cannot be found, falta is set, and both callers then report full
    // health.
    const int32_t clase = idMaquina != -1 ? UNIDAD_MAQUINA
                          : idCenturion != -1 ? UNIDAD_CENTURION
                                              : -1;
    const CUnidad* sujeto = clase == -1 ? nullptr : DarUnidadEspecial(clase);
    *falta = clase != -1 && !sujeto;
    return sujeto;
}

int32_t CTropa::DarManaMaximo() const {
    const int32_t cuenta = unidades.DarNumElementos();
    if (idCenturion != -1) {
        const CUnidad* centurion = DarUnidadEspecial(UNIDAD_CENTURION);
        return centurion ? centurion->DarManaMaximo() : 0;
    }
    if (idMaquina == -1) {
        return ManaMaximo(tipo) * cuenta;
    }
    // One member is the machine itself, so only the others count, with the crew's type: 5 members
    // give 4 shares. While no crew type is set the result is zero. Without a machine it is the
    // type's mana times the soldiers, such as 50 times 12, or 600.
    return (cuenta - 1) * ManaMaximo(tipoTripulacion);
}

int32_t CTropa::DarManaMaximoCompleto() const {
    if (idCenturion != -1) {
        return DarManaMaximo();
    }
    // Measures against the formation's full strength and not the present count: room for 20 at 50
    // mana each gives 1000 even if only 8 remain. Without a formation the result is zero.
    return (formacion ? formacion->maximoUnidades : 0) * ManaMaximo(tipo);
}

int32_t CTropa::DarManaPorUnidad() const {
    return idCenturion != -1 ? DarManaMaximo() : ManaMaximo(tipo);
}

int32_t CTropa::LlenarMana() {
    mana = DarManaMaximo();
    return mana;
}

bool CTropa::TieneVidaMaxima() const {
    bool falta = false;
    const CUnidad* sujeto = DarSujetoVida(&falta);
    if (sujeto) {
        return sujeto->DarVida() >= sujeto->DarVidaMaxima();
    }
    return falta || vida >= (tipo ? tipo->vida : 0) * unidades.DarNumElementos();
}

float CTropa::DarProporcionVida() const {
    bool falta = false;
    const CUnidad* sujeto = DarSujetoVida(&falta);
    if (sujeto) {
        const int32_t maxima = sujeto->DarVidaMaxima();
        // The cast comes before the division so the fraction survives: 30 of 120 gives 0.25, where
        // whole numbers would give 0. A maximum of zero counts as full health.
        return maxima > 0 ? static_cast<float>(sujeto->DarVida()) / maxima : 1.0f;
    }
    const int32_t maxima = (tipo ? tipo->vida : 0) * unidades.DarNumElementos();
    if (falta || maxima <= 0) {
        return 1.0f;
    }
    return static_cast<float>(vida) / maxima;
}

float CTropa::AnguloHacia(const TVector2D& punto) const {
    const TVector2D propio = DarPosicion2D();
    // Angles start at the positive x axis and grow towards positive z, so a point straight along z
    // lies at about 1.57.
    return std::atan2(punto.z - propio.z, punto.x - propio.x);
}

bool CTropa::Mover(const TVector2D& punto, uint32_t opcionesMovimiento, int32_t idMuralla) {
    // A troop inside a container has to come out first, and control handles both steps. The wall
    // and the options of this order are not passed on in that case.
    if (DarContenedorObjetivo()) {
        return control.SalirContenedorYMover(punto);
    }
    const bool sinEnfrentamiento = (opcionesMovimiento & OPCION_SIN_ENFRENTAMIENTO) != 0;
    if (!PuedeMoverse()) {
        // The order is dropped first: the brain then keeps the destination it was given.
        control.AnularOrden();
        if (cerebro) {
            cerebro->LimpiarObjetivos();
            cerebro->PonerSinEnfrentamiento(sinEnfrentamiento);
            cerebro->GuardarDestino(punto, idMuralla);
        }
        return false;
    }
    control.TerminarAtaque(!formacion ||
                           (formacion->flags & (FLAG_GIRO_DER | FLAG_GIRO_IZQ)) == 0);
    formacionPendiente[0] = '\0';
    if (cerebro) {
        cerebro->LimpiarObjetivos();
        cerebro->QuitarFlagOrden();
        if ((opcionesMovimiento & OPCION_DEFENSIVA) != 0) {
            cerebro->PonerActitudDefensiva();
        }
        cerebro->PonerSinEnfrentamiento(sinEnfrentamiento);
        // Tested after the defensive option, so offensive wins when both are given, and a
        // FLAG_SIEMPRE_AGRESIVO type ends up offensive even if asked to defend.
        if ((opcionesMovimiento & OPCION_OFENSIVA) != 0 ||
            (tipo && (tipo->flags & FLAG_SIEMPRE_AGRESIVO) != 0)) {
            cerebro->PonerActitudOfensiva();
        }
    }
    opcionesMovimiento = DarOpcionesMovimiento(opcionesMovimiento);
    const bool movible = formacion && (formacion->flags & FLAG_MOVIBLE) != 0;
    const bool estandar = (opcionesMovimiento & OPCION_FORMACION_ESTANDAR) != 0 && tipo &&
                          tipo->formacionEstandar;
    bool movido = false;
    if (movible || estandar) {
        PonerCorrer((opcionesMovimiento & OPCION_CORRER) != 0 && formacion &&
                    (formacion->flags & FLAG_CORRER) != 0);
        if (!movible) {
            // The identifier is copied before CambiarFormacion, which replaces the formation it
            // comes from. A name that is too long is cut to fit the buffer.
            std::snprintf(formacionPendiente, sizeof(formacionPendiente), "%s",
                          formacion ? formacion->identificador : "");
            CambiarFormacion(tipo->formacionEstandar);
        }
        if (cerebro) {
            cerebro->GuardarDestino(punto, idMuralla);
        }
        // The result follows control's answer alone. If control accepts but the movement finds no
        // route, the order still counts as given and only the pennant is missing.
        movido = control.OrdenMover(punto, idMuralla, false, 0, 1);
        if (movido && movimiento && movimiento->IrA(punto, idMuralla, false, true)) {
            PlantarPendon(punto, idMuralla);
        }
    } else {
        // A formation that cannot move, with no standard one to change to, makes the troop turn
        // towards the point instead. The method then returns false.
        Orientar(AnguloHacia(punto));
    }
    if ((flags & FLAG_TROPA_ESPEJISMO) == 0) {
        ActualizarObstaculosCercanos();
    }
    if (movido) {
        flags |= FLAG_TROPA_EN_FORMACION;
        flags &= ~(FLAG_TROPA_ENTRANDO | FLAG_TROPA_ENTRANDO_ESTRUCTURA);
        idEstructuraEntrada = -1;
    }
    return movido;
}

bool CTropa::IrA(const TVector2D& punto, int32_t idMuralla) {
    if (cerebro) {
        // The brain receives the point before control is asked, so it keeps the destination even
        // if the route refuses it. A patrolling troop gets its waypoint without a pennant.
        cerebro->AnyadirDestino(punto, idMuralla);
    }
    if (!control.AnyadirPuntoRuta(punto, idMuralla, false)) {
        return false;
    }
    if (cerebro && cerebro->EstaPatrullando()) {
        return true;
    }
    return PlantarPendon(punto, idMuralla);
}

bool CTropa::Orientar(float orientacion) {
    if (!control.AceptaOrdenes()) {
        return false;
    }
    control.AnularOrden();
    control.Parar();
    PonerCorrer(false);
    return control.Girar(orientacion);
}

bool CTropa::PlantarPendon(const TVector2D& punto, int32_t idMuralla) {
    if (!pendon) {
        return false;
    }
    const int32_t antes = pendon->DarPendones().DarNumElementos();
    // Success means the count has grown, so a call that adds no pennant comes back as false.
    return pendon->CrearPendon(punto.x, punto.z, idMuralla) > antes;
}

void CTropa::QuitarPendon(const TVector2D& punto, int32_t idMuralla) {
    if (pendon) {
        pendon->QuitarEn(punto.x, punto.z, idMuralla);
    }
}

void CTropa::LimpiarPendones() {
    if (pendon) {
        pendon->QuitarTodos();
    }
}

CFilaFormacion* CTropa::DarFila(int32_t fila) const {
    return fila >= 0 && fila < numFilas ? &filas[fila] : nullptr;
}

void CTropa::PonerFilas(CFilaFormacion* nuevas, int32_t cuantas) {
    // The troop takes ownership of the rows, so they must come from new[]. A null array forces the
    // count to zero, which keeps DarFila from indexing it.
    delete[] filas;
    filas = nuevas;
    numFilas = nuevas ? cuantas : 0;
    filaDelante = -1;
    RecalcularFilas();
}

void CTropa::RecalcularFilas() {
    const bool desordenada =
        formacion && (formacion->flags & FLAG_DISTRIBUCION_DESORDENADA) != 0;
    filaDelante = CalcularDesplazamientosFilas(filas, numFilas, DarPosicion2D(), DarAngulo(),
                                               desordenada);
}

void CTropa::PonerVelocidadFila(int32_t fila, float velocidad) {
    const CFilaFormacion* laFila = DarFila(fila);
    CMundo* mundo = DarMundo();
    for (int32_t i = 0; laFila && mundo && i < laFila->DarNumPosiciones(); i++) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(laFila->DarIdsUnidades()[i]);
        // Places can hold ids that no longer lead to anyone, and the type is checked before the
        // cast so that only real soldiers receive the speed.
        if (ente && ente->DarTipo() == TIPO_UNIDAD) {
            if (CMovimientoUnidad* suyo = static_cast<CUnidad*>(ente)->DarMovimiento()) {
                suyo->PonerVelocidad(velocidad);
            }
        }
    }
}

bool CTropa::EsVoladora() const { return tipo && (tipo->flags & FLAG_VOLADORA) != 0; }

bool CTropa::PuedeAsaltar() const { return tipo && (tipo->flags & FLAG_PUEDE_ASALTAR) != 0; }

bool CTropa::EsCategoriaCarga1() const { return tipo && tipo->categoriaCarga == 1; }

int32_t CTropa::DarIdObjetivo() const {
    return comportamiento ? comportamiento->DarIdObjetivoActual() : -1;
}

void CTropa::SustituirObjetivo(int32_t viejo, const int32_t* nuevos) {
    if (nuevos && comportamiento) {
        // Only the first of the new ids is used, so the array needs at least one element.
        comportamiento->SustituirObjetivo(viejo, nuevos[0]);
    }
}

bool CTropa::EstaAtrapada() const {
    return proyectil && proyectil->Atrapa();
}

bool CTropa::EsUnidadUnicaConNombre() const {
    return unidades.DarNumElementos() == 1 && tipo && tipo->nombreUnidad[0] != '\0';
}

void CTropa::DesaparecerEnHumo() {
    for (TNodoLista<CUnidad*>* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        // Health is set to zero instead of taking the soldiers out, so this loop does not itself
        // alter the list it is walking.
        nodo->elemento->PonerVida(0);
    }
}

void CTropa::ActualizarPresentacion() {
    if (comportamiento) {
        comportamiento->Actualizar();
    }
    for (TNodoLista<CUnidad*>* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* unidad = nodo->elemento;
        // Soldiers of a mirage get only their body stepped and skip the rest of their own
        // presentation update.
        if ((flags & FLAG_TROPA_ESPEJISMO) == 0) {
            unidad->ActualizarPresentacion();
        } else if (unidad->DarCuerpo()) {
            unidad->DarCuerpo()->Actualizar();
        }
    }
}

bool CTropa::PerteneceAGrupo(const char* nombre) const {
    if (!nombre) {
        return false;
    }
    for (const auto* nodo = propiedadesIA.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CPropiedadIA* propiedad = nodo->elemento;
        if (propiedad->DarTipo() == PROPIEDAD_GRUPO && propiedad->DarNombre() &&
            std::strcmp(propiedad->DarNombre(), nombre) == 0) {
            return true;
        }
    }
    return false;
}

bool CTropa::PonerGrupo(const char* nombre) {
    char linea[kTamLineaPropiedadIA];
    const int escritos = std::snprintf(linea, sizeof(linea), "GRUPO %s", nombre ? nombre : "");
    // snprintf returns the length the text would need, without the terminator, so a result equal
    // to the buffer size already means the name was cut. Such a name is refused rather than stored
    // shortened.
    if (escritos < 0 || escritos >= kTamLineaPropiedadIA) {
        return false;
    }
    CPropiedadIA* propiedad = CrearPropiedadIA(linea);
    if (propiedad && AnyadirPropiedadIA(propiedad)) {
        return true;
    }
    // The list takes the property over only when adding it succeeds; otherwise it is still owned
    // here. Deleting null covers the case where none was created.
    delete propiedad;
    return false;
}

bool CTropa::AnyadirPropiedadIA(CPropiedadIA* propiedad) {
    return propiedadesIA.Anyadir(propiedad) != nullptr;
}

bool CTropa::DebeEsquivarObstaculo(const CObstaculo* obstaculo) const {
    const CMundo* mundo = DarMundo();
    const CEnte* duenyo = obstaculo && obstaculo->TieneDuenyo() && mundo
                              ? mundo->DarTablaEntes().BuscarHandle(obstaculo->duenyo)
                              : nullptr;
    if (!duenyo || duenyo->DarTipo() != TIPO_UNIDAD) {
        // Anything not owned by a living soldier must be avoided, and a null obstacle gives false.
        // Below, soldiers of this troop and of the troop it is targeting are not avoided, while
        // one without a troop is.
        return obstaculo != nullptr;
    }
    const CTropa* suya = static_cast<const CUnidad*>(duenyo)->DarTropa();
    return suya != this && (suya == nullptr || suya->DarHandle() != idTropaObjetivo);
}

void CTropa::AnotarUnidadDetenida(int32_t id) {
    // Each id is kept once, however many times the same soldier is reported.
    if (!unidadesDetenidas.Buscar(id)) {
        (void)unidadesDetenidas.Anyadir(id);
    }
}

bool CTropa::EsUnidadEspecialSola() const {
    const CUnidad* unica = unidades.DarNumElementos() == 1 ? DarUnidad(0) : nullptr;
    return unica && unica->EsEspecial();
}

