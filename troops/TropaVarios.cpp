// The troop's vision radius, its AI properties, the birds it flushes out of a forest, its
// set-aside soldiers, its familiar and the small state queries other subsystems ask.
#include <cmath>

#include "ai/analysis/DatosIAMision.h"
#include "combat/ComportamientoTropa.h"
#include "combat/ComportamientoUnidad.h"
#include "defs/DefFormacion.h"
#include "defs/DefHabilidad.h"
#include "defs/DefTipoTerreno.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "defs/ValorHabilidad.h"
#include "map/MapaLogico.h"
#include "map/Muralla.h"
#include "movement/MovimientoTropa.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "orders/Aleatorio.h"
#include "structures/Andamio.h"
#include "structures/Estructura.h"
#include "structures/Ocupacion.h"
#include "troops/Civilizacion.h"
#include "troops/Critter.h"
#include "troops/PropiedadIA.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/AlturasTerreno.h"
#include "world/IInterfazJuego.h"
#include "world/IModoJuego.h"
#include "world/MarcaBandada.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// Unfinished works are looked for within this of the troop, and taken up within this (squared).
constexpr float kRadioBuscarObra = 10.0f;
// Compared with a squared distance, so the reach is 5 cells: a work 6 cells away gives 36 and is
// passed over, though the search radius of 10 takes it in.
constexpr float kAlcanceObra2 = 25.0f;

// Works that take builders and are not finished yet: only scaffolds are built.
bool EsObraPendiente(const CEstructura* estructura) {
    // This test has to come first, because the static_cast below is valid only for a structure
    // that really is a scaffold. Progress equal to the work needed already counts as finished.
    if (!estructura->EsAndamio()) {
        return false;
    }
    const auto* andamio = static_cast<const CAndamio*>(estructura);
    return andamio->AdmiteConstructores() &&
           andamio->DarProgreso() < andamio->DarTrabajoNecesario();
}

// Vision radius of a blinded troop, and of one inside an enemy's vision zone.
constexpr int32_t kRadioCegado = 1;
constexpr int32_t kRadioZonaAjena = 2;

// A flush nearer than this (squared) to a recent one flushes nothing.
constexpr float kDistanciaBandada2 = 200.0f;
// Birds rise one cell above the ground, scattered over a square of this side.
constexpr float kAlturaPajaros = 1.0f;
// Half of this is subtracted from each draw, which centres the square on the troop: a draw of 0
// lands 1.5 cells to one side and a draw of 3 lands 1.5 to the other.
constexpr float kDispersionPajaros = 3.0f;
const char* const kPajaroPorDefecto = "GORRION";

// A blow that no weapon dealt.
constexpr int32_t kTipologiaNinguna = 0;

// The release abilities whose running cost a familiar is worth against.
constexpr const char* kHabilidadesFamiliar[] = {NombreInterno("SOLTAR_FAMILIAR_HALCON"),
                                                NombreInterno("SOLTAR_FAMILIAR_LOBO")};

}  // namespace

// --- vision ---

int32_t CTropa::DarRadioVision() const {
    // Under the mirage flag the radius follows the width of the formation instead of the type,
    // with the fraction dropped: a width of 4.5 gives 5. A troop without a type and without the
    // flag sees 0.
    int32_t radio = (flags & FLAG_TROPA_ESPEJISMO) != 0
                        ? static_cast<int32_t>(anchoFormacion + 1.0f)
                        : (tipo ? tipo->radioVision : 0);
    // Tested before both reductions below, so a type with this flag keeps its radius under the
    // blinding ability and inside an enemy zone alike.
    if (tipo && (tipo->flags & FLAG_NO_CEGUERA) != 0) {
        return radio;
    }
    if (TieneHabilidadActiva(NombreInterno("CEGAR_TROPA")) && radio >= kRadioCegado) {
        radio = kRadioCegado;
    }
    return EnZonaCegadoraAjena() ? kRadioZonaAjena : radio;
}

// Adds the troop's height above its cell to the plain radius, rounded up: standing 2.3 above the
// ground adds 3. A troop at or below ground level adds nothing, and one without a world or map, or
// off the grid, gets the plain radius.
int32_t CTropa::DarRadioVisionConAltura() const {
    const CMundo* mundo = DarMundo();
    const CMapaLogico* mapa = DarMapa();
    const TVector3& p = DarPosicion3D();
    // Negative coordinates are refused before the casts, which truncate towards zero: an x of -0.5
    // would become cell 0 and pass for a point inside the map.
    if (!mundo || !mapa || p.x < 0.0f || p.z < 0.0f) {
        return DarRadioVision();
    }
    const int x = static_cast<int>(p.x);
    const int z = static_cast<int>(p.z);
    if (!mapa->ContieneCasilla(x, z)) {
        return DarRadioVision();
    }
    const float sobreSuelo = p.y - mundo->DarAlturasTerreno().DarAlturaCasilla(x, z);
    return DarRadioVision() + static_cast<int32_t>(std::ceil(std::fmax(0.0f, sobreSuelo)));
}

// --- AI properties ---

bool CTropa::TienePropiedadIA(int32_t tipoPropiedad) const {
    for (auto* nodo = propiedadesIA.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (nodo->elemento->DarTipo() == tipoPropiedad) {
            return true;
        }
    }
    return false;
}

void CTropa::QuitarPropiedadesIA(int32_t tipoPropiedad) {
    CLista<CPropiedadIA*>::TNodo* nodo = propiedadesIA.DarCabeza();
    while (nodo) {
        // The next node is read before the removal, since the current one is no longer in the list
        // afterwards. The property itself belongs to the troop and is deleted here along with its
        // entry.
        CLista<CPropiedadIA*>::TNodo* siguiente = nodo->siguiente;
        if (nodo->elemento->DarTipo() == tipoPropiedad) {
            delete nodo->elemento;
            propiedadesIA.QuitarNodo(nodo);
        }
        nodo = siguiente;
    }
}

// Adds fresh copies, built from each property's text, to those this troop already has; nothing is
// removed first. Copying from itself is refused, as the loop would be appending to the very list
// it walks.
void CTropa::CopiarPropiedadesIA(const CTropa* otra) {
    if (!otra || otra == this) {
        return;
    }
    CDatosIAMision* datosIA = DarMundo() ? DarMundo()->DarDatosIA() : nullptr;
    for (auto* nodo = otra->propiedadesIA.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CPropiedadIA* copia = CrearPropiedadIA(nodo->elemento->DarTexto());
        if (!copia) {
            continue;
        }
        // The troop owns the copy once it is in the list; if it could not be added it is freed
        // here, and the remaining properties are still tried.
        if (!AnyadirPropiedadIA(copia)) {
            delete copia;
            continue;
        }
        // A troop left out of a group for want of memory is only missed by the AI's group
        // orders.
        if (datosIA && copia->DarTipo() == PROPIEDAD_GRUPO) {
            (void)datosIA->DarRegistroGrupos().AnyadirTropa(DarHandle(), copia->DarNombre());
        }
    }
}

void CTropa::IniciarRecorridoPropiedades(CIteradorLista<CPropiedadIA*>* iterador) {
    (void)iterador->Init(&propiedadesIA);
}

void CTropa::IniciarRecorridoUnidades(CIteradorLista<CUnidad*>* iterador) {
    (void)iterador->Init(&unidades);
}

// --- hiding ---

void CTropa::PonerOculta(bool ocultar) {
    CMundo* mundo = DarMundo();
    IModoJuego* modo = mundo ? mundo->DarModoJuego() : nullptr;
    const bool verOcultas =
        modo && FlagDepuracion(modo->DarFlagsDepuracion(), DEPURACION_VER_OCULTAS);
    // The local player always sees its own troops.
    const bool aplica = !ocultar || (civilizacion && mundo &&
                                     civilizacion != mundo->DarCivilizacionLocal() && !verOcultas);
    // The request is narrowed to troops standing in a forest after aplica was worked out from the
    // original request. The flag therefore changes for the local player's troops too, while the
    // soldiers' visibility and the selection change only where aplica holds.
    ocultar = ocultar && EstaEnBosque();
    flags = ocultar ? flags | FLAG_TROPA_OCULTA_BOSQUE : flags & ~FLAG_TROPA_OCULTA_BOSQUE;
    if (aplica) {
        for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
            nodo->elemento->PonerVisible(!ocultar);
        }
    }
    // Bodies are put to rest for any troop that ends up hidden, including the local player's own,
    // which stays visible.
    if (ocultar) {
        ReposarCuerpos();
    }
    // A troop that has just vanished from view must not remain selected, and the interface is told
    // so that it stops showing it.
    if (aplica && ocultar && EstaSeleccionada()) {
        PonerSeleccionada(false);
        if (IInterfazJuego* interfaz = modo ? modo->DarInterfaz() : nullptr) {
            interfaz->RefrescarSeleccion();
        }
    }
}

// --- birds ---

void CTropa::EspantarPajaros() {
    // A world without a terrain configuration, or no world at all, passes null, which the other
    // overload answers by doing nothing.
    EspantarPajaros(DarMundo() ? DarMundo()->DarConfigTerreno() : nullptr);
}

// Releases a flock around a troop moving on the ground through a forest, then leaves a mark that
// keeps other troops from flushing birds nearby. The conditions are all checked before the first
// random draw, so a troop that fails them uses up no random numbers.
void CTropa::EspantarPajaros(const TDefTipoTerreno* terreno) {
    CMundo* mundo = DarMundo();
    if (!mundo || !terreno || terreno->pajaros.DarNumElementos() == 0 || !EstaEnBosque() || EsVoladora() ||
        !movimiento || movimiento->DarEstado() == MOVIMIENTO_PARADO ||
        HayBandadaReciente(mundo->DarMarcasBandada())) {
        return;
    }
    // The chance is rolled once per call, and a failed roll leaves no mark, so a later call can
    // try again.
    if (AleatorioReal(1.0f) >= terreno->probabilidadPajaros) {
        return;
    }
    const int32_t numPajaros =
        AleatorioEntero(terreno->maxPajaros - terreno->minPajaros) + terreno->minPajaros;
    const int32_t numNombres = terreno->pajaros.DarNumElementos();
    const char* nombre = numNombres < 2 ? kPajaroPorDefecto
                                        : terreno->pajaros[AleatorioEntero(numNombres - 1)];
    const TVector2D punto = DarPosicion2D();
    const int x = static_cast<int>(punto.x);
    const int z = static_cast<int>(punto.z);
    // The grid answers 0 outside itself.
    const float altura = mundo->DarAlturasTerreno().DarAlturaCasilla(x, z) + kAlturaPajaros;
    for (int32_t i = 0; i < numPajaros; i++) {
        // x is drawn before z: every peer draws in the same order.
        const float bx = punto.x + AleatorioReal(kDispersionPajaros) - kDispersionPajaros * 0.5f;
        const float bz = punto.z + AleatorioReal(kDispersionPajaros) - kDispersionPajaros * 0.5f;
        SoltarPajaro(nombre, CrearVector3(bx, altura, bz));
    }
    // The mark is made after the birds are out: if memory runs out here the flock still flies, but
    // nothing holds back the next one. The terrain's period becomes the starting count of the
    // mark.
    auto* marca = new (std::nothrow) TMarcaBandada;
    if (!marca) {
        return;
    }
    marca->x = punto.x;
    marca->z = punto.z;
    marca->cuenta = terreno->periodoPajaros;
    if (!mundo->DarMarcasBandada().Anyadir(marca)) {
        delete marca;
    }
}

// Distances are compared squared, so the limit is about 14.1 cells. A mark 10 by 9 cells away
// gives 181 and blocks the flush; one 10 by 10 away gives exactly 200 and does not.
bool CTropa::HayBandadaReciente(const CLista<TMarcaBandada*>& marcas) const {
    const TVector2D punto = DarPosicion2D();
    for (auto* nodo = marcas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const TVector2D d = CrearVector2D(nodo->elemento->x, nodo->elemento->z).Diferencia(punto);
        if (d.ModuloCuadrado() < kDistanciaBandada2) {
            return true;
        }
    }
    return false;
}

void CTropa::SoltarPajaro(const char* nombre, const TVector3& punto) {
    auto* pajaro = new (std::nothrow) CCritter;
    if (!pajaro) {
        return;
    }
    if (pajaro->Init(nombre, punto, 0.0f, DarMundo()) != 0 ||
        !DarMundo()->DarCritters().Anyadir(pajaro)) {
        // Reached both when Init fails and when the world's list cannot take the bird, so End runs
        // on a bird that may be partly set up before it is freed. On success the list keeps the
        // pointer.
        pajaro->End();
        delete pajaro;
    }
}

// --- set-aside soldiers ---

bool CTropa::EstaApartada(const CUnidad* unidad) const {
    // The list holds handles, not pointers, so a soldier is looked up by its handle; null counts
    // as not set aside.
    return unidad && unidadesApartadas.Buscar(unidad->DarHandle()) != nullptr;
}

// Refusing a soldier already in the list keeps each handle there once, which ReincorporarUnidad
// relies on, as it takes out a single node. The soldier also stays in the troop's own list.
bool CTropa::ApartarUnidad(const CUnidad* unidad) {
    if (!unidad || EstaApartada(unidad)) {
        return false;
    }
    (void)unidadesApartadas.Anyadir(unidad->DarHandle());
    return true;
}

// Lengthens the effect for the set-aside soldiers other than the one given, skipping handles that
// no longer lead to a soldier. The counter rises once per call, however many soldiers were
// reached, and ReincorporarUnidad clears it when the list empties.
void CTropa::ProlongarEfectoApartadas(const CUnidad* unidad, const TDefHabilidad* habilidad,
                                      int32_t ticksMas) {
    for (auto* nodo = unidadesApartadas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CUnidad* apartada = BuscarUnidad(nodo->elemento);
        if (apartada && apartada != unidad) {
            apartada->ProlongarEfecto(habilidad, ticksMas);
        }
    }
    contadorEfectos++;
}

bool CTropa::PuedeReincorporarse(const CUnidad* unidad) const {
    // A null soldier is not set aside, so the first half already gives true and the pointer is not
    // followed.
    return !EstaApartada(unidad) || unidad->EfectosAcabados();
}

// Returns how many soldiers are still set aside. With null it removes nothing, but still clears
// the effect counter if the list is empty and reports the count.
int32_t CTropa::ReincorporarUnidad(const CUnidad* unidad) {
    if (unidad) {
        unidadesApartadas.QuitarNodo(unidadesApartadas.Buscar(unidad->DarHandle()));
    }
    if (unidadesApartadas.DarNumElementos() == 0) {
        contadorEfectos = 0;
    }
    return unidadesApartadas.DarNumElementos();
}

void CTropa::ReincorporarTodas() {
    // Walks the troop's soldiers rather than the set-aside list, because ReincorporarUnidad
    // removes nodes from that list during the loop.
    for (auto* nodo = unidades.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (EstaApartada(nodo->elemento)) {
            ReincorporarUnidad(nodo->elemento);
        }
    }
}

// --- soldiers ---

void CTropa::MatarUnidades(bool rapido) {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        CUnidad* unidad = it.DarElemento();
        CComportamientoUnidad* suyo = unidad->DarComportamiento();
        if (unidad->DarVida() <= 0 || unidad->EsMaquina() || !suyo) {
            continue;
        }
        if (rapido) {
            suyo->RecibirDanyo(2 * unidad->DarVida(), kTipologiaNinguna, -1);
            continue;
        }
        suyo->RecibirDanyo(AleatorioEntero(unidad->DarVidaMaxima()), kTipologiaNinguna, -1);
        if (CCuerpoUnidad* cuerpo = unidad->DarCuerpo()) {
            cuerpo->AnularEstado();
            cuerpo->ComprobarFinAnimacion();
        }
    }
    // Set at the end whatever the blows did, even if no soldier was struck.
    flags |= FLAG_TROPA_CON_BAJAS;
}

bool CTropa::TodasInactivas() const {
    // Looks for a counterexample: one living soldier that is not building makes the answer false.
    // Soldiers at work on a building therefore count as inactive here, and so do the dead.
    return BuscarUnidadQue([](const CUnidad* u) {
               return u->DarVida() > 0 && (u->DarFlags() & FLAG_UNIDAD_CONSTRUYENDO) == 0;
           }) == nullptr;
}

void CTropa::CurarUnidades() {
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->PonerVida(it.DarElemento()->DarVidaMaxima());
    }
}

void CTropa::ConstruirEstructuraCercana() {
    CMapaLogico* mapa = DarMapa();
    if (!mapa) {
        return;
    }
    const int jugador = civilizacion ? civilizacion->DarJugador() : -1;
    // The search is limited by player number, with -1 standing in for a troop without a
    // civilization. The first suitable work in the list is taken, which need not be the nearest
    // one.
    CListaEntes cercanas;
    mapa->BuscarEstructurasEnRadio(DarPosicion2D(), &cercanas, jugador, kRadioBuscarObra);
    for (auto* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        CEstructura* estructura = nodo->elemento->ComoEstructura();
        if (estructura && EsObraPendiente(estructura) &&
            nodo->elemento->DarPosicion2D().Diferencia(DarPosicion2D()).ModuloCuadrado() <=
                kAlcanceObra2) {
            (void)OrdenConstruirEstructura(nodo->elemento->DarHandle(), 0);
            return;
        }
    }
}

int32_t CTropa::ContarUnidadesConContenedor() const {
    // A soldier's target carrier comes with the carriers' boarding work; none has one yet.
    return 0;
}

// Clearing the work with -1 also takes the building state off the soldiers. Setting a work stores
// the id alone; the soldiers are not marked here.
void CTropa::PonerConstruccion(int32_t id) {
    idConstruccion = id;
    if (id != -1) {
        return;
    }
    for (CIteradorLista<CUnidad*> it(&unidades); !it.Terminado(); it.Siguiente()) {
        it.DarElemento()->PonerConstruyendo(false);
    }
}

int32_t CTropa::DarPotencia() const {
    return tipo ? tipo->potenciaTropa * unidades.DarNumElementos() : 0;
}

// --- familiar ---

void CTropa::AccionFamiliarSobreTropa() {
    // The familiar action (which marks the troop) comes with the controller's actions; until
    // then the order is only cancelled.
    if (!control.EstaYendoAPunto()) {
        control.AnularOrden();
    }
}

int32_t CTropa::DarIdAmo() const {
    const CLista<CUnidad*>::TNodo* cabeza = unidades.DarCabeza();
    // A familiar is a troop of exactly one soldier, so any other size has no master and gives -1.
    // The count also guards the head node, which is not followed when the list is empty.
    return unidades.DarNumElementos() == 1 ? cabeza->elemento->DarIdAmo() : -1;
}

// Sends the familiar back to the forest once its master cannot be found. A troop on its way to a
// point is left alone, so that walk is not interrupted.
void CTropa::ComprobarAmoFamiliar() {
    if (control.EstaYendoAPunto() || unidades.DarNumElementos() == 0) {
        return;
    }
    const CUnidad* amo = BuscarUnidad(DarIdAmo());
    if (!amo || amo->DarVida() < 0) {
        RegresarBosque(nullptr);
    }
}

// The first soldier whose register holds an id other than -1 is taken as the owner, and its
// familiar is then looked up by that id. The result is null if there is no owner or the id leads
// to no soldier.
CUnidad* CTropa::DarFamiliar() const {
    const CUnidad* duenya = BuscarUnidadQue([](const CUnidad* u) {
        return u->DarRegistroFamiliar() && u->DarRegistroFamiliar()->id != -1;
    });
    return duenya ? BuscarUnidad(duenya->DarRegistroFamiliar()->id) : nullptr;
}

const TDefUnidad* CTropa::DarTipoFamiliar() const {
    const CUnidad* duenya = BuscarUnidadQue([](const CUnidad* u) { return u->DarTipoFamiliar(); });
    return duenya ? duenya->DarTipoFamiliar() : nullptr;
}

// Estimates how far the familiar could get on the troop's mana: the number of whole times the
// running cost fits, multiplied by the speed of its standard formation. With 50 mana, a cost of 20
// and a speed of 3 this is 2 * 3 = 6. If the type has both release abilities, the first in the
// table is used.
float CTropa::DarValorFamiliar() const {
    const TDefUnidad* familiar = DarTipoFamiliar();
    const TDefHabilidad* habilidad = nullptr;
    for (const char* interno : kHabilidadesFamiliar) {
        if (!habilidad && TipoTieneHabilidad(interno)) {
            habilidad = BuscarDefHabilidad(interno);
        }
    }
    if (!familiar || !habilidad || !familiar->formacionEstandar) {
        return 0.0f;
    }
    // The cost can be a share of a mana figure, so the base matching its origin is worked out
    // first and handed to the calculation.
    const int32_t coste = habilidad->gastoManaContinuoTropa.Calcular(
        BaseMana(habilidad->gastoManaContinuoTropa.origen));
    // A release that costs nothing to keep gives the AI no measure.
    if (coste == 0) {
        return 0.0f;
    }
    return static_cast<float>(mana / coste) * familiar->formacionEstandar->velocidad;
}

// Turns the origin of an ability value into the mana figure it is measured against; an origin not
// listed gives a base of 0.
float CTropa::BaseMana(int32_t origen) const {
    switch (origen) {
    case ORIGEN_MAXIMO_MANA_TROPA: return static_cast<float>(DarManaMaximo());
    case ORIGEN_MAXIMO_MANA_TROPA_ENTERA: return static_cast<float>(DarManaMaximoCompleto());
    case ORIGEN_MAXIMO_MANA_UNIDAD:
        return static_cast<float>(unidades.DarNumElementos() * DarManaPorUnidad());
    default: return 0.0f;
    }
}

bool CTropa::TipoTieneHabilidad(const char* interno) const {
    for (int32_t i = 0; tipo && interno && i < tipo->habilidades.DarNumElementos(); i++) {
        if (tipo->habilidades[i] == interno) {
            return true;
        }
    }
    return false;
}

// --- the controller's action ---

float CTropa::DarOrientacionHacia(const CUnidad* unidad) const {
    // A troop tied to a machine takes a separate facing for each soldier from its behaviour while
    // it is in combat and attacking. Otherwise all soldiers share the troop's heading.
    if (idMaquina != -1 && comportamiento && comportamiento->EstaEnCombate() &&
        (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_ATACANDO) != 0) {
        return comportamiento->DarOrientacionUnidad(unidad);
    }
    return DarAngulo();
}

CEstructura* CTropa::DarEstructuraEntrada() const {
    CEnte* ente = DarMundo() ? DarMundo()->DarTablaEntes().BuscarHandle(idEstructuraEntrada)
                             : nullptr;
    return ente ? ente->ComoEstructura() : nullptr;
}

bool CTropa::EstaConstruyendoAccion() const {
    return control.EstaConstruyendo();
}

bool CTropa::EstaReparandoAccion() const {
    return control.EstaReparando();
}

bool CTropa::EstaUniendoTropas(int32_t id) const {
    return EstaEnUnion(id);
}

bool CTropa::ControlEntrando(const CEstructura* estructura) const {
    return control.DarAccionEntrar(estructura ? estructura->DarHandle() : -1);
}

bool CTropa::EstaEmbarcando() const {
    return ObjetivoContieneTropa() || control.DarAccionEntrar() ||
           control.DarTipoAccion() == kAccionUnirMaquina;
}

// --- type ---

bool CTropa::EsTropaEspecial() const {
    return tipo && (tipo->flags & FLAG_TROPA_ESPECIAL) != 0;
}

bool CTropa::EsSiempreAgresivo() const {
    return tipo && (tipo->flags & FLAG_SIEMPRE_AGRESIVO) != 0;
}

bool CTropa::EsCategoriaCarga0() const {
    // A troop without a type gives false, so a missing type is not mistaken for category 0.
    return tipo && tipo->categoriaCarga == 0;
}

bool CTropa::TipoTieneFormacion(const CDefFormacion* def) const {
    return tipo && def && const_cast<TDefUnidad*>(tipo)->TieneFormacion(def);
}

bool CTropa::TipoTieneFormacionPorNombre(const char* nombre) const {
    return nombre && TipoTieneFormacion(BuscarDefFormacion(nombre));
}

bool CTropa::TieneEstructuraCenturionValida(const TVector2D& /*punto*/) const {
    // A structure's point test for a centurion comes with the structures' own work: none
    // answers yet.
    return false;
}

// --- entity ---

void CTropa::DarPosicion(const CEnte* quienPregunta, TVector2D* punto, int* idMuralla) const {
    // Both outputs are optional and get a default first, so the caller holds defined values even
    // if the carrier leaves one unwritten.
    if (punto) {
        *punto = TVector2D{};
    }
    if (idMuralla) {
        *idMuralla = -1;
    }
    // A troop inside or boarding a carrier is reached through the carrier.
    if (const COcupacion* ocupacion = DarOcupacionObjetivo()) {
        ocupacion->DarPosicionOcupante(quienPregunta, punto, idMuralla);
        return;
    }
    if (punto) {
        *punto = DarPosicion2D();
    }
    if (idMuralla) {
        // A flying troop reports -1 even if its movement has a wall, since it is not standing on
        // one.
        const CMuralla* muralla = movimiento && !EsVoladora() ? movimiento->DarMuralla() : nullptr;
        *idMuralla = muralla ? muralla->id : -1;
    }
}

bool CTropa::PuedeIrA(const TVector2D& punto, int opcionesOrden, int /*idMuralla*/) const {
    if (!control.AceptaOrdenes() ||
        (comportamiento && (comportamiento->DarFlags() & FLAG_COMPORTAMIENTO_TRABADA) != 0)) {
        return false;
    }
    if (tipo && (tipo->flags & FLAG_COGER_SOLTAR) != 0) {
        // A carrying type without its machine soldier cannot be sent anywhere.
        const CUnidad* maquina = DarUnidadEspecial(UNIDAD_MAQUINA);
        if (!maquina || (maquina->DarFlags() & FLAG_UNIDAD_LLEVA_ESCALA) == 0) {
            return false;
        }
    }
    // The standard formation option lets a troop in an immovable formation be sent anyway,
    // provided its type has a standard formation. Either way the point must still be reachable.
    const bool movible = formacion && (formacion->flags & FLAG_MOVIBLE) != 0;
    const bool estandar = (opcionesOrden & OPCION_FORMACION_ESTANDAR) != 0 && tipo &&
                          tipo->formacionEstandar;
    return (movible || estandar) && control.PuedeLlegar(punto);
}
