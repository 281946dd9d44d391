/*
 * Keeps one side of the game: its troops, the lists of its notable ones, the points they use
 * against its limits, its lit zones and its strategy. Troops enter through AnyadirTropa and leave
 * through QuitarTropa, while soldiers are counted one by one in AnotarUnidad and OlvidarUnidad. In
 * each step the strategy decides first, the troops move, empty troops are destroyed and lone
 * machines go to the neutral side, and then zones and the exploration grid are brought up to date.
 * Init sets up the parts the rest needs; a load goes through Serializar, which reads in the order
 * it writes.
 */
#include "troops/Civilizacion.h"

#include <cstring>
#include <new>
#include <vector>

#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "ai/strategies/EstrategiaTacticas.h"
#include "ai/strategies/GestorTropasIA.h"
#include "ai/tactics/Tactica.h"
#include "base/Archivo.h"
#include "base/Texto.h"
#include "combat/MapaExploracion.h"
#include "defs/DefFormacion.h"
#include "defs/DefRaza.h"
#include "defs/DefUnidad.h"
#include "defs/Definiciones.h"
#include "map/MapaLogico.h"
#include "movement/bodies/CuerpoUnidad.h"
#include "structures/Estructura.h"
#include "structures/EstructuraEntrenamiento.h"
#include "orders/Diplomacia.h"
#include "troops/RestriccionesCivilizacion.h"
#include "troops/Tropa.h"
#include "troops/Unidad.h"
#include "world/ContextoSerializacion.h"
#include "world/IModoJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"
#include "world/NombresInternos.h"

namespace {

// The debug switch that lifts the troop-point and training limits.
constexpr uint32_t kDepuracionSinLimites = 0x80000000u;
// The debug switch that draws the local civilization's exploration grid.
constexpr uint32_t kDepuracionExploracion = 0x1000000u;
// World ticks that pass between two refreshes of the exploration grid, at least.
constexpr uint32_t kPeriodoPercepcion = 30;
constexpr int kCapacidadVector = 32;
constexpr int kPasoVector = 32;
// Room a saved zone name may take, terminator included.
constexpr int kNombreZonaVisionGuardado = 256;

// The troop's type. The troop answers it as its entity definition.
const TDefUnidad* TipoDe(const CTropa* tropa) {
    return static_cast<const TDefUnidad*>(tropa->DarDefinicion());
}

// A troop without a type counts as 0. The same value is added when a troop joins and subtracted
// when it leaves, which keeps pctUsados balanced.
int32_t PCTDe(const CTropa* tropa) {
    const TDefUnidad* tipo = TipoDe(tropa);
    return tipo ? tipo->pct : 0;
}

bool EsTipoEspecial(const TDefUnidad* tipo, int32_t especial) {
    return tipo && tipo->tipoEspecial == especial;
}

int32_t UnidadesFormacion(CTropa* tropa) {
    return tropa->DarUnidades().DarNumElementos();
}

// A troop fights unless its type is a centurion, a medic or an explorer.
// A troop fights while it has a weapon; leaders, medics and scouts never count.
bool EsCombatiente(const CTropa* tropa) {
    const TDefUnidad* tipo = TipoDe(tropa);
    return tropa->DarArma() != nullptr && !EsTipoEspecial(tipo, ESPECIAL_CENTURION) && !EsTipoEspecial(tipo, ESPECIAL_MEDICO) &&
           !(tipo && (tipo->flags & FLAG_EXPLORADOR) != 0);
}

// Every troop of the list, in order, under the list's walk.
template <class F>
void ParaCadaTropaPropia(CLista<CTropa*>* tropas, F hacer) {
    for (CIteradorLista<CTropa*> it(tropas); !it.Terminado(); it.Siguiente()) {
        hacer(it.DarElemento());
    }
}

// An empty vector takes no block, so emptying it cannot fail.
void Vaciar(CVectorDinamico<int32_t>* vector) {
    (void)vector->Init(0, kPasoVector);
}

// The notable lists a soldier's definition names; a machine is in none.
struct TListasSoldado {
    bool explorador = false;
    bool medico = false;
    bool especial = false;
};

// The machine test comes first, so a machine's flags cannot list it. A medic is in two lists,
// medico and especial; a scout joins especial only if its second flag word asks for it.
TListasSoldado ListasDe(const TDefUnidad* definicion) {
    TListasSoldado listas;
    if (definicion->tipoEspecial == ESPECIAL_MAQUINA) {
        return listas;
    }
    listas.explorador = (definicion->flags & FLAG_EXPLORADOR) != 0;
    listas.medico = definicion->tipoEspecial == ESPECIAL_MEDICO;
    listas.especial = listas.medico || definicion->tipoEspecial == ESPECIAL_CENTURION ||
                      (definicion->flags2 & FLAG_BOTON_ESPECIALES) != 0;
    return listas;
}

// Takes out one entry, the first with that id. AnotarUnidad enters a troop's id for each listed
// soldier, and OlvidarUnidad takes back one per soldier in the same way.
void QuitarPrimero(CLista<int32_t>* lista, int32_t id) {
    lista->QuitarNodo(lista->Buscar(id));
}

// The element at the rotation index, wrapped to the head once the index reached the count.
int32_t ElementoRotado(const CLista<int32_t>& lista, int32_t* indice) {
    // The list must not be empty, which the callers check. The index is tested at each use because
    // the list may have shrunk since the last call: with three troops left and an index of 3, the
    // head is returned. The caller then adds one.
    if (*indice >= lista.DarNumElementos() || *indice < 0) {
        *indice = 0;
    }
    const CLista<int32_t>::TNodo* nodo = lista.DarCabeza();
    for (int32_t i = 0; i < *indice; i++) {
        nodo = nodo->siguiente;
    }
    return nodo->elemento;
}

// Like the helpers below, this does nothing once *resultado is set. A run of calls can therefore
// be checked once at the end, and the first failure stops further reading or writing.
void SerializarIds(CArchivo* archivo, int* resultado, CLista<int32_t>* ids) {
    if (*resultado == 0 && archivo->SerializarListaEnteros(ids) != 0) {
        *resultado = 1;
    }
}

void SerializarByte(CArchivo* archivo, int* resultado, uint8_t* valor) {
    if (*resultado == 0 && archivo->SerializarBytes(valor, 1, 1) != 0) {
        *resultado = 1;
    }
}

void SerializarMarca(CArchivo* archivo, int* resultado) {
    if (*resultado == 0 && archivo->SerializarMarca() != 0) {
        *resultado = 1;
    }
}

// A presence byte: written from presente, read into it.
bool SerializarPresencia(CArchivo* archivo, int* resultado, bool* presente) {
    // The return value tells whether the archive is still in order, not whether the part is there;
    // callers test *presente as well.
    if (*resultado == 0 && archivo->SerializarBool(presente) != 0) {
        *resultado = 1;
    }
    return *resultado == 0;
}

}  // namespace

// --- the zone record ---

int TZonaVision::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // The same calls save and load, so their order is the saved layout. The cells are kept with
    // the zone because QuitarZona needs them to take back what the zone lit.
    int resultado = 0;
    if (SerializarPunto(archivo, &posicion) != 0) {
        return 1;
    }
    SerializarSiOk32(archivo, contexto, &resultado, &radio);
    SerializarSiOk32(archivo, contexto, &resultado, &tiempo);
    SerializarSiOk32(archivo, contexto, &resultado, &duenyo);
    SerializarByte(archivo, &resultado, &bandera);
    if (resultado == 0 && archivo->SerializarTexto(nombre, kNombreZonaVisionGuardado) != 0) {
        resultado = 1;
    }
    SerializarVectorEnteros(archivo, contexto, &resultado, &celdas);
    return resultado;
}

// --- lifetime and setup ---

CCivilizacion::~CCivilizacion() {
    // A civilization made later at this address sees through other maps.
    CMapaVisibilidad::AnotarCambio();
    // End does nothing on a civilization that was not initialised, so its troops are destroyed
    // here again. The strategy is not released by End and goes last.
    End();
    DestruirTropas();
    PonerEstrategia(nullptr);
}

// The old strategy is deleted only if it is owned and is not the one being set, so setting the
// same pointer again just updates the ownership. propia other than 0 hands the object over to this
// civilization; a null strategy is never owned.
void CCivilizacion::PonerEstrategia(CEstrategia* nueva, int32_t propia) {
    if (poseeEstrategia && estrategia != nueva) {
        delete estrategia;
    }
    estrategia = nueva;
    poseeEstrategia = nueva != nullptr && propia != 0 ? 1 : 0;
    if (nueva) {
        nueva->PonerCivilizacion(this);
    }
}

// Can be called again on a used civilization: the earlier contents are released before the
// defaults are set. It returns 1 if something could not be made, with the parts already made
// released.
int CCivilizacion::Init(CMundo* nuevoMundo) {
    End();
    DestruirTropas();
    PonerValoresIniciales();
    mundo = nuevoMundo;
    restricciones = new (std::nothrow) CRestriccionesCivilizacion();
    mapaExploracion = new (std::nothrow) CMapaExploracion();
    if (!restricciones || !mapaExploracion || CrearOrdenesGrupo() != 0 ||
        zonasIluminadas.Init(kCapacidadVector, kPasoVector) != 0 ||
        mapaExploracion->Init(mundo ? &mundo->DarMapa() : nullptr, this) != 0) {
        // End returns at once unless inicializada is set, so it is set even on failure to let End
        // free what was made so far.
        inicializada = 1;
        End();
        return 1;
    }
    restricciones->Init(this);
    inicializada = 1;
    return 0;
}

// Starting values; PonerRaza later replaces the troop limits with those of the race.
void CCivilizacion::PonerValoresIniciales() {
    raza = nullptr;
    nombre[0] = 0;
    nombreAncho[0] = 0;
    PonerIndice(-1);
    indiceColor = 0;
    maxTropas = 0;
    maxUnidades = 0;
    maxExploradores = 5;
    maxMedicos = 2;
    maxCenturiones = 5;
    local = neutral = humana = derrotada = alternarFamiliar = revelada = 0;
    equipo = 1;
    numCenturiones = 0;
    mapaVisibilidad = nullptr;
    // Goes through the setter instead of clearing the pointer, so an owned strategy is deleted and
    // not lost.
    PonerEstrategia(nullptr);
    posicionInicial[0] = posicionInicial[1] = 0;
    indicePueblo = indiceExplorador = indiceEspecial = 0;
    experiencia = experienciaTotal = puntosHonor = 0;
    experienciaPorHonor = 1000;
    pcuUsados = pctUsados = 0;
    limitePCU = 500;
    limitePCT = 50;
    unidadesEntrenadas = unidadesMatadas = unidadesPerdidas = 0;
    tickPercepcion = 0;
}

// Makes one entry per unit definition, in the order of the definitions' list. DarOrdenGrupo walks
// both lists side by side and depends on that match. A list left half made by a failure is freed
// by Init through End.
int CCivilizacion::CrearOrdenesGrupo() {
    ordenesGrupo = new (std::nothrow) CLista<int32_t>();
    if (!ordenesGrupo) {
        return 1;
    }
    for (CIteradorLista<TDefUnidad*> it(DarListaDefUnidades()); !it.Terminado(); it.Siguiente()) {
        if (!ordenesGrupo->Anyadir(it.DarElemento()->ordenGrupo)) {
            return 1;
        }
    }
    return 0;
}

// A second call does nothing. The strategy is left alone here; the destructor and
// PonerValoresIniciales deal with it.
void CCivilizacion::End() {
    if (!inicializada) {
        return;
    }
    delete ordenesGrupo;
    ordenesGrupo = nullptr;
    LiberarZonas();
    DestruirTropas();
    pueblos.Init();
    exploradores.Init();
    medicos.Init();
    especiales.Init();
    especialesConNombre.Init();
    tropasMuertas.End();
    tropasANeutral.End();
    delete restricciones;
    restricciones = nullptr;
    LiberarMapaExploracion();
    inicializada = 0;
}

void CCivilizacion::LiberarMapaExploracion() {
    if (mapaExploracion) {
        mapaExploracion->End();
        delete mapaExploracion;
        mapaExploracion = nullptr;
    }
}

// The vector holds plain pointers that this civilization owns, so each zone is deleted before the
// vector gives up its block.
void CCivilizacion::LiberarZonas() {
    for (int i = 0; i < zonasIluminadas.DarNumElementos(); i++) {
        delete zonasIluminadas[i];
    }
    zonasIluminadas.End();
}

// Reads the head again on each turn because its node is removed each time. The troops are deleted
// directly and not through QuitarTropa, so no defeat is announced and no strategy is told.
void CCivilizacion::DestruirTropas() {
    while (CLista<CTropa*>::TNodo* nodo = tropas.DarCabeza()) {
        delete nodo->elemento;
        tropas.QuitarNodo(nodo);
    }
}

// The first two limits are taken even when the race gives 0. For the others 0 means no value of
// its own: a race with maxMedicos 0 leaves the 2 set at the start. A null race leaves the limits
// as they are.
void CCivilizacion::PonerRaza(TDefRaza* nueva) {
    raza = nueva;
    if (!raza) {
        return;
    }
    maxTropas = raza->maxTropas;
    maxUnidades = raza->maxUnidades;
    if (raza->maxExploradores != 0) {
        maxExploradores = raza->maxExploradores;
    }
    if (raza->maxMedicos != 0) {
        maxMedicos = raza->maxMedicos;
    }
    if (raza->cambioPuntosExperiencia != 0) {
        experienciaPorHonor = raza->cambioPuntosExperiencia;
    }
}

// On the local side, control of the terrain passes from the old map to the new one. It is switched
// off first and on second, so setting the same map again leaves it on. local must already have its
// value when this is called.
void CCivilizacion::PonerMapaVisibilidad(CMapaVisibilidad* mapa) {
    if (local) {
        if (mapaVisibilidad) {
            mapaVisibilidad->PonerControlaTerreno(false);
        }
        if (mapa) {
            mapa->PonerControlaTerreno(true);
        }
    }
    mapaVisibilidad = mapa;
    CMapaVisibilidad::AnotarCambio();
    if (mapaExploracion) {
        mapaExploracion->PonerVisibilidad(mapa);
    }
}

// A null name counts as empty. The wide name is rebuilt from the narrow one, so a different wide
// name has to be set after this call.
void CCivilizacion::PonerNombre(const char* nuevo) {
    std::strncpy(nombre, nuevo ? nuevo : "", kLongitudNombreCivilizacion - 1);
    AAnchoN(nombreAncho, nombre, kLongitudNombreAnchoCivilizacion);
}

// Stops one short of the array's length, which leaves room for the terminator. Null gives an empty
// name, and the narrow name is not touched.
void CCivilizacion::PonerNombreAncho(const char16_t* nuevo) {
    int i = 0;
    for (; nuevo && nuevo[i] && i < kLongitudNombreAnchoCivilizacion - 1; i++) {
        nombreAncho[i] = nuevo[i];
    }
    nombreAncho[i] = u'\0';
}

void CCivilizacion::PonerIndice(int32_t nuevo) {
    indice = nuevo;
    // The shift count wraps to five bits, as the masks' machine word did.
    mascara = 1u << (uint32_t(indice) & 31u);
    CMapaVisibilidad::AnotarCambio();
}

// --- troops ---

bool CCivilizacion::AnyadirTropa(CTropa* tropa) {
    // Listing comes first because it can fail: on false the troop has not been touched and still
    // belongs to the caller, who must delete it or put it elsewhere.
    if (!tropas.Anyadir(tropa)) {
        return false;
    }
    tropa->PonerCivilizacion(this);
    const int32_t id = tropa->DarHandle();
    for (CIteradorLista<CUnidad*> it(&tropa->DarUnidades()); !it.Terminado(); it.Siguiente()) {
        AnotarUnidad(id, it.DarElemento());
        it.DarElemento()->ActualizarMarcaBosque();
    }
    tropa->ActualizarVision();
    // PCT is charged once per troop, PCU once per soldier in AnotarUnidad. A troop of ten soldiers
    // whose type has pct 1 and pcu 2 adds 1 and 20.
    pctUsados += PCTDe(tropa);
    // A computer player's new troop starts free.
    if (CGestorTropasIA* gestor = estrategia ? estrategia->DarGestorTropas() : nullptr) {
        gestor->AsignarTropa(id, nullptr, false);
    }
    return true;
}

// An entry that cannot be listed for want of memory is left out: the lists only drive the
// interface's buttons and limits.
void CCivilizacion::AnotarUnidad(int32_t idTropa, CUnidad* soldado) {
    const TDefUnidad* definicion = soldado->DarDefUnidad();
    if (!definicion) {
        return;
    }
    const TListasSoldado listas = ListasDe(definicion);
    if (listas.explorador) {
        (void)AnyadirExplorador(idTropa);
    }
    if (listas.medico) {
        (void)medicos.Anyadir(idTropa);
    }
    if (listas.especial) {
        (void)AnyadirEspecial(idTropa);
    }
    // The side's colour goes on each soldier's body; machines are left out, as they are from the
    // lists, though they still cost PCU below.
    if (definicion->tipoEspecial != ESPECIAL_MAQUINA && soldado->DarCuerpo()) {
        soldado->DarCuerpo()->PonerColor(indiceColor);
    }
    pcuUsados += definicion->pcu;
}

// Undoes AnotarUnidad for one soldier. Returns true when a soldier of a listed kind goes and its
// list, explorers or specials, is then empty. Medics need no test of their own, being specials
// too.
bool CCivilizacion::OlvidarUnidad(int32_t idTropa, const CUnidad* soldado) {
    const TDefUnidad* definicion = soldado->DarDefUnidad();
    if (!definicion) {
        return false;
    }
    const TListasSoldado listas = ListasDe(definicion);
    if (listas.explorador) {
        QuitarExplorador(idTropa);
    }
    if (listas.medico) {
        QuitarPrimero(&medicos, idTropa);
    }
    if (listas.especial) {
        QuitarEspecial(idTropa);
    }
    // Stops at 0 instead of going below: with 3 in use and a soldier costing 5, the total becomes
    // 0.
    pcuUsados = pcuUsados > definicion->pcu ? pcuUsados - definicion->pcu : 0;
    return (listas.explorador && exploradores.DarNumElementos() == 0) ||
           (listas.especial && especiales.DarNumElementos() == 0);
}

// Detaches the troop without deleting it, so the caller must hand it on or destroy it. It leaves
// the list before the defeat check so that its own soldiers are no longer counted.
void CCivilizacion::QuitarTropa(CTropa* tropa) {
    tropas.QuitarNodo(tropas.Buscar(tropa));
    SoltarTropaAliados(tropa->DarHandle());
    // A side is defeated when no fighting soldier is left, even if medics or scouts remain. Giving
    // away the last fighting troop counts too. The flag makes the announcement happen once, and
    // the neutral side is never defeated.
    if (!derrotada && !neutral && UnidadesCombatientes() == 0) {
        AvisarCivilizacionVencida(this);
        derrotada = 1;
    }
    tropa->PonerCivilizacion(nullptr);
    pctUsados -= PCTDe(tropa);
}

// The troop no longer counts for this side: the computer players of its allies (itself included)
// let it go, and the tactics of an allied scripted strategy drop it.
void CCivilizacion::SoltarTropaAliados(int32_t idTropa) {
    if (!mundo) {
        return;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        CCivilizacion* otra = civilizaciones[i];
        CEstrategia* suya = otra ? otra->DarEstrategia() : nullptr;
        // This civilization is accepted by the pointer test, so its own strategy is told without
        // asking whether it is allied to itself.
        if (!suya || (otra != this && !CivilizacionesAliadas(this, otra))) {
            continue;
        }
        if (CGestorTropasIA* gestor = suya->DarGestorTropas()) {
            gestor->LiberarTropa(idTropa, true);
        }
        if (CEstrategiaConTacticas* conTacticas = suya->GetName() == kNombreEstrategiaScript
                                                      ? DarEstrategiaConTacticas(suya)
                                                      : nullptr) {
            for (CTactica* tactica : conTacticas->DarTacticas()) {
                tactica->QuitarTropa(idTropa);
            }
        }
    }
}

namespace {

// A skirmish strategy adopts what its civilization is handed; the others leave it to the script.
CEstrategiaEscaramuza* EstrategiaEscaramuzaDe(const CCivilizacion* civilizacion) {
    // The cast holds only because the name is compared first. A civilization with no strategy, or
    // with another kind, gives null and its callers then tell nobody.
    CEstrategia* estrategia = civilizacion->DarEstrategia();
    return estrategia && estrategia->GetName() == kNombreEstrategiaEscaramuza
               ? static_cast<CEstrategiaEscaramuza*>(estrategia)
               : nullptr;
}

}  // namespace

// Empties the list from the head, since QuitarTropa unlinks each troop. receptora must be another
// civilization, or each troop would come back into the list being emptied. The skirmish strategy
// is told once, at the end, with the handles of the troops that really arrived.
void CCivilizacion::CederTropas(CCivilizacion* receptora) {
    CEstrategiaEscaramuza* escaramuza = EstrategiaEscaramuzaDe(receptora);
    std::vector<int32_t> cedidas;
    while (CLista<CTropa*>::TNodo* nodo = tropas.DarCabeza()) {
        CTropa* tropa = nodo->elemento;
        QuitarTropa(tropa);
        if (!receptora->AnyadirTropa(tropa)) {
            // Nobody else can own it: it goes rather than leak.
            delete tropa;
        } else if (escaramuza) {
            cedidas.push_back(tropa->DarHandle());
        }
    }
    if (escaramuza) {
        escaramuza->RecibirTropas(cedidas);
    }
}

// Goes through the world's structure ids and changes the owner of those that belong to this side;
// without a world nothing happens. The walk by index needs CambiarDuenyo to leave that list as it
// is. The strategy hears of them only after the last one has changed hands.
void CCivilizacion::CederEstructuras(CCivilizacion* receptora) {
    if (!mundo) {
        return;
    }
    CVectorDinamico<int32_t>& ids = mundo->DarIdsEstructuras();
    std::vector<CEstructura*> cedidas;
    for (int i = 0; i < ids.DarNumElementos(); i++) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(ids[i]);
        CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
        if (estructura && estructura->DarCivilizacion() == this) {
            estructura->CambiarDuenyo(receptora);
            cedidas.push_back(estructura);
        }
    }
    if (CEstrategiaEscaramuza* escaramuza = EstrategiaEscaramuzaDe(receptora)) {
        escaramuza->RecibirEstructuras(cedidas);
    }
}

// Searches the world's table and not this civilization's list, so the answer can be a troop of
// another side. Null without a world, for an unknown handle or for something that is not a troop.
CTropa* CCivilizacion::BuscarTropa(int32_t id) const {
    CEnte* ente = mundo ? mundo->DarTablaEntes().BuscarHandle(id) : nullptr;
    return ente ? ente->ComoTropa() : nullptr;
}

// An id the world does not know counts as unnamed. A troop must therefore be in the world's table
// when it is listed, or it misses the list of named specials; the centurion count depends on the
// table in the same way.
bool CCivilizacion::EsTropaConNombre(int32_t id) const {
    const CTropa* tropa = BuscarTropa(id);
    const TDefUnidad* tipo = tropa ? TipoDe(tropa) : nullptr;
    return tipo && tipo->nombreUnidad[0] != 0;
}

bool CCivilizacion::EsTropaCenturion(int32_t id) const {
    const CTropa* tropa = BuscarTropa(id);
    return tropa && EsTipoEspecial(TipoDe(tropa), ESPECIAL_CENTURION);
}

// --- steps ---

void CCivilizacion::Actualizar() {
    // The computer player decides before its troops move.
    if (estrategia) {
        estrategia->Update();
    }
    // Both vectors are filled while ActualizarTropas walks the troops and are acted on only
    // afterwards, because destroying or giving away a troop during the walk would change the list
    // under the iterator.
    Vaciar(&tropasMuertas);
    Vaciar(&tropasANeutral);
    ActualizarTropas();
    // Troops change hands and die through the world; a civilization outside one only steps them.
    if (mundo) {
        DestruirTropasMuertas();
        CederMaquinasANeutral();
    }
    ActualizarZonas();
    ActualizarMapaExploracion();
}

void CCivilizacion::ActualizarTropas() {
    for (CIteradorLista<CTropa*> it(&tropas); !it.Terminado(); it.Siguiente()) {
        CTropa* tropa = it.DarElemento();
        tropa->Actualizar();
        // Counted after the troop's own step, so losses in that step show at once. Zero soldiers
        // marks the troop for destruction. One, in a troop with a machine, means the machine
        // stands alone and goes to the neutral side, which keeps its own.
        const int32_t unidades = UnidadesFormacion(tropa);
        // Out of memory a troop is looked at again next step.
        if (unidades == 0) {
            (void)tropasMuertas.Insertar(tropa->DarHandle(), -1);
        } else if (unidades == 1 && !neutral && tropa->DarIdMaquina() != -1) {
            (void)tropasANeutral.Insertar(tropa->DarHandle(), -1);
        }
    }
}

void CCivilizacion::DestruirTropasMuertas() {
    for (int i = 0; i < tropasMuertas.DarNumElementos(); i++) {
        // The vector holds handles and not pointers, so a troop that has gone in the meantime is
        // simply not found and is skipped.
        if (CTropa* tropa = BuscarTropa(tropasMuertas[i])) {
            mundo->DestruirTropa(tropa);
        }
    }
}

// Reads mundo unchecked, because Actualizar calls it only when there is a world. The neutral
// civilization is asked for only when there is something to give.
void CCivilizacion::CederMaquinasANeutral() {
    CCivilizacion* neutra = tropasANeutral.DarNumElementos() > 0 ? mundo->DarCivilizacionNeutral()
                                                                 : nullptr;
    if (!neutra) {
        return;
    }
    for (int i = 0; i < tropasANeutral.DarNumElementos(); i++) {
        CTropa* tropa = BuscarTropa(tropasANeutral[i]);
        if (!tropa) {
            continue;
        }
        QuitarTropa(tropa);
        if (!neutra->AnyadirTropa(tropa)) {
            // Back where it was: a machine with no side would be lost to every list.
            (void)AnyadirTropa(tropa);
        }
    }
}

void CCivilizacion::ActualizarZonas() {
    int i = 0;
    while (i < zonasIluminadas.DarNumElementos()) {
        TZonaVision* zona = zonasIluminadas[i];
        // A zone with tiempo 3 goes from 3 to 2, 1 and 0 and is removed in its third step. A
        // negative time is neither counted down nor equal to 0, so such a zone stays lit.
        if (zona->tiempo > 0) {
            zona->tiempo--;
        }
        if (zona->tiempo == 0) {
            // The index does not move on here: QuitarZona puts the last zone in this slot, and
            // that one has not been looked at yet.
            QuitarZona(i, 0);
        } else {
            i++;
        }
    }
}

void CCivilizacion::ActualizarMapaExploracion() {
    if (!mapaExploracion || !mundo) {
        return;
    }
    const uint32_t tick = static_cast<uint32_t>(mundo->DarTicks());
    // The test is strict: after a refresh at tick 100 the next comes at 131 at the earliest.
    // Unsigned subtraction keeps the difference right when the tick count wraps round.
    if (tick - tickPercepcion > kPeriodoPercepcion) {
        mapaExploracion->Actualizar();
        tickPercepcion = tick;
    }
}

// The cells are taken back before the zone that lists them is deleted. The last zone then fills
// the gap and its old slot is dropped, so nothing is shifted and the order is not kept: removing 1
// of four moves zone 3 to slot 1.
void CCivilizacion::QuitarZona(int indiceZona, int32_t fade) {
    TZonaVision* zona = zonasIluminadas[indiceZona];
    RetirarCeldas(&zona->celdas, nullptr, fade);
    delete zona;
    const int ultima = zonasIluminadas.DarNumElementos() - 1;
    zonasIluminadas[indiceZona] = zonasIluminadas[ultima];
    (void)zonasIluminadas.QuitarEn(ultima);
}

void CCivilizacion::ActualizarPresentacionTropas() {
    ParaCadaTropaPropia(&tropas, [](CTropa* tropa) { tropa->ActualizarPresentacion(); });
}

void CCivilizacion::ActualizarVisibilidadTropas(const CMapaVisibilidad* mapaLocal) {
    // Both switches are read once, before the walk, and hold for the whole list.
    const bool verTodo = DepuracionActiva(DEPURACION_VER_TODO);
    const bool terrenoDescubierto = DepuracionActiva(DEPURACION_TERRENO_DESCUBIERTO);
    ParaCadaTropaPropia(&tropas, [&](CTropa* tropa) {
        tropa->ActualizarVisibilidad(mapaLocal, verTodo, terrenoDescubierto);
    });
}

void CCivilizacion::ActualizarInterpolado(float a, float b) {
    ParaCadaTropaPropia(&tropas, [=](CTropa* tropa) { tropa->ActualizarInterpolado(a, b); });
}

void CCivilizacion::DibujarDepuracion(IRenderContext* contexto) {
    ParaCadaTropaPropia(&tropas, [=](CTropa* tropa) { tropa->DibujarDepuracion(contexto); });
    if (local && mapaExploracion && DepuracionActiva(kDepuracionExploracion)) {
        mapaExploracion->DibujarDepuracion(contexto);
    }
}

// Without a world each switch reads as off, so the limits then apply.
bool CCivilizacion::DepuracionActiva(uint32_t bits) const {
    return mundo && FlagDepuracion(mundo->DarPalabraDepuracion(), bits);
}

// --- points, honour and limits ---

bool CCivilizacion::CabenPCT(int32_t n, const TDefUnidad* tipo) const {
    // An exact fit is accepted: with a limit of 50 and 48 in use, one troop of pct 2 fits and two
    // do not. A null type does not fit, unless the debug switch has already answered.
    if (DepuracionActiva(kDepuracionSinLimites)) {
        return true;
    }
    return tipo && limitePCT >= pctUsados + n * tipo->pct;
}

bool CCivilizacion::CabenPCU(int32_t n, const TDefUnidad* tipo) const {
    // The same test as for PCT, but n counts soldiers and not troops: with a limit of 500 and 460
    // in use, ten soldiers of pcu 4 fit exactly and eleven do not.
    if (DepuracionActiva(kDepuracionSinLimites)) {
        return true;
    }
    return tipo && limitePCU >= pcuUsados + n * tipo->pcu;
}

// One centurion is allowed from the start and one more for each full 100 PCU in use. With 250 the
// division gives 2, plus 1 makes 3, so a third may join but not a fourth, and never more than
// maxCenturiones.
bool CCivilizacion::PuedeTenerCenturion() const {
    return numCenturiones < maxCenturiones && numCenturiones < pcuUsados / 100 + 1;
}

// What is left after buying an honour point carries over: at 1000 per point, 900 held and 250
// gained give one point and leave 150. experienciaTotal keeps the whole sum and pays for nothing.
void CCivilizacion::SumarExperiencia(int32_t puntos) {
    experienciaTotal += puntos;
    experiencia += puntos;
    if (experiencia >= experienciaPorHonor) {
        puntosHonor++;
        experiencia -= experienciaPorHonor;
    }
}

// Asks about one troop of n soldiers, so PCT is checked for 1 and PCU for n. Both checks refuse a
// null type, and they must stay in front of the lines that read tipo. The debug switch lifts the
// honour, scout, medic and restriction checks as well.
bool CCivilizacion::PuedeEntrenar(const TDefUnidad* tipo, int32_t n) const {
    if (DepuracionActiva(kDepuracionSinLimites)) {
        return true;
    }
    if (!CabenPCT(1, tipo) || !CabenPCU(n, tipo) || puntosHonor < tipo->puntosHonor) {
        return false;
    }
    if ((tipo->flags & FLAG_EXPLORADOR) != 0 &&
        exploradores.DarNumElementos() >= maxExploradores) {
        return false;
    }
    if (tipo->tipoEspecial == ESPECIAL_MEDICO && medicos.DarNumElementos() >= maxMedicos) {
        return false;
    }
    return !restricciones ||
           !restricciones->EstaRestringido(ORDEN_ENTRENAR_TROPAS, tipo, nullptr, nullptr);
}

// Counts soldiers, not troops, and only in troops that fight. QuitarTropa takes a result of 0 as
// defeat.
int32_t CCivilizacion::UnidadesCombatientes() const {
    int32_t total = 0;
    for (const CLista<CTropa*>::TNodo* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        if (EsCombatiente(nodo->elemento)) {
            total += UnidadesFormacion(nodo->elemento);
        }
    }
    return total;
}

int32_t CCivilizacion::UnidadesTotales() const {
    int32_t total = 0;
    for (const CLista<CTropa*>::TNodo* nodo = tropas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        total += UnidadesFormacion(nodo->elemento);
    }
    return total;
}

// Not the same in both directions: a neutral otra is never hostile, but whether this side is
// neutral is not asked. The alliance is looked up by player number.
bool CCivilizacion::EsHostilA(const CCivilizacion* otra) const {
    return otra && otra != this && !otra->EsNeutral() &&
           !JugadoresAliados(jugador, otra->DarJugador());
}

// Only b is tested for defeat, so swapping the two can change the answer. Unlike EsHostilA, a
// neutral b is not ruled out here.
bool SonCivilizacionesEnemigasIU(const CCivilizacion* a, const CCivilizacion* b) {
    return a && b && a != b && !b->EstaDerrotada() && !CivilizacionesAliadas(a, b);
}

// The map search supplies candidates of every side; owner and distance are then tested one by one.
// The distance ignores height and must be less than radio, so a troop exactly on the circle does
// not count.
bool CCivilizacion::HayTropaPropiaEnRadio(const TVector2D& punto, float radio) const {
    if (!mundo) {
        return false;
    }
    CListaEntes cercanas;
    mundo->DarMapa().BuscarTropasEnRadio(punto, &cercanas, radio);
    for (const CListaEntes::TNodo* nodo = cercanas.DarCabeza(); nodo; nodo = nodo->siguiente) {
        const CEnte* tropa = nodo->elemento;
        const float dx = tropa->DarPosicion3D().x - punto.x;
        const float dz = tropa->DarPosicion3D().z - punto.z;
        if (tropa->DarCivilizacion() == this && dx * dx + dz * dz < radio * radio) {
            return true;
        }
    }
    return false;
}

// --- centurion levels ---

int32_t CCivilizacion::NivelCenturion() const {
    return NivelPara(experiencia);
}

// Gives the index of the last level whose threshold is reached: with 0, 100 and 300, 150 points
// give level 1. The thresholds must rise with the index, because the loop keeps the last match. No
// race, or no level reached, also gives 0.
int32_t CCivilizacion::NivelPara(int32_t puntos) const {
    int32_t nivel = 0;
    const int numero = raza ? raza->nivelesCenturion.DarNumElementos() : 0;
    for (int i = 0; i < numero; i++) {
        if (raza->nivelesCenturion[i]->experiencia <= puntos) {
            nivel = i;
        }
    }
    return nivel;
}

// The last level is left out of the loop, so at the top the answer is the threshold before it.
// With 0, 100 and 300, both 150 and 350 points give 100. It is -1 if no level in the loop is
// reached.
int32_t CCivilizacion::UmbralNivelActual(int32_t puntos) const {
    int32_t umbral = -1;
    const int numero = raza ? raza->nivelesCenturion.DarNumElementos() : 0;
    for (int i = 0; i + 1 < numero; i++) {
        if (raza->nivelesCenturion[i]->experiencia <= puntos) {
            umbral = raza->nivelesCenturion[i]->experiencia;
        }
    }
    return umbral;
}

// Chooses the level as UmbralNivelActual does and returns the threshold after it, so the two
// always bound one level. With 0, 100 and 300, both 150 and 350 points give 300. It is -1 in the
// same cases.
int32_t CCivilizacion::UmbralSiguienteNivel(int32_t puntos) const {
    int32_t siguiente = -1;
    const int numero = raza ? raza->nivelesCenturion.DarNumElementos() : 0;
    for (int i = 0; i + 1 < numero; i++) {
        if (raza->nivelesCenturion[i]->experiencia <= puntos) {
            siguiente = raza->nivelesCenturion[i + 1]->experiencia;
        }
    }
    return siguiente;
}

// The highest threshold only if the levels are in rising order; 0 when the race has none.
int32_t CCivilizacion::UmbralMaximo() const {
    const int numero = raza ? raza->nivelesCenturion.DarNumElementos() : 0;
    return numero > 0 ? raza->nivelesCenturion[numero - 1]->experiencia : 0;
}

// With a soldier, the levels come from the race of his troop's type and the points are his own;
// without one, both come from this civilization. Null when no race is found or no level is
// reached, as for a soldier without a troop.
const char* CCivilizacion::TipoCenturion(const CUnidad* soldado) const {
    const TDefRaza* suya = raza;
    int32_t puntos = experiencia;
    if (soldado) {
        const CTropa* tropa = soldado->DarTropa();
        const TDefUnidad* tipo = tropa ? tropa->DarDefUnidad() : nullptr;
        suya = tipo ? BuscarDefRaza(tipo->raza) : nullptr;
        puntos = soldado->DarExperiencia();
    }
    const TNivelCenturion* alcanzado = nullptr;
    const int numero = suya ? suya->nivelesCenturion.DarNumElementos() : 0;
    for (int i = 0; i < numero; i++) {
        if (suya->nivelesCenturion[i]->experiencia <= puntos) {
            alcanzado = suya->nivelesCenturion[i];
        }
    }
    return alcanzado ? InternarNombre(alcanzado->habilidad) : nullptr;
}

// Walks the listed towns and shows the player's standard on those that train. Ids that no longer
// lead to a structure are passed over.
void CCivilizacion::RefrescarBanderasPueblos() {
    CMundo* mundo = DarMundo();
    for (auto* nodo = pueblos.DarCabeza(); nodo && mundo; nodo = nodo->siguiente) {
        CEnte* ente = mundo->DarTablaEntes().BuscarHandle(nodo->elemento);
        CEstructura* estructura = ente ? ente->ComoEstructura() : nullptr;
        if (estructura && (estructura->DarEstado() & kEstadoEstructuraEntrena) != 0) {
            // Only training structures raise that state flag.
            static_cast<CEstructuraEntrenamiento*>(estructura)->MostrarEstandarte(DarJugador());
        }
    }
}

// --- pickers ---

void CCivilizacion::SiguientePueblo(int32_t* id) {
    // With no towns *id keeps the value it came with, so the caller's choice does not change.
    // Otherwise repeated calls go round: with three towns the positions are 0, 1, 2 and 0 again.
    if (pueblos.DarNumElementos() == 0) {
        return;
    }
    *id = ElementoRotado(pueblos, &indicePueblo);
    indicePueblo++;
}

// Returns -1 when there are no explorers, where SiguientePueblo leaves its argument alone instead.
int32_t CCivilizacion::SiguienteExplorador() {
    if (exploradores.DarNumElementos() == 0) {
        return -1;
    }
    const int32_t id = ElementoRotado(exploradores, &indiceExplorador);
    alternarFamiliar = 0;
    indiceExplorador++;
    return id;
}

int32_t CCivilizacion::SiguienteEspecial() {
    if (especiales.DarNumElementos() == 0) {
        return -1;
    }
    const int32_t id = ElementoRotado(especiales, &indiceEspecial);
    indiceEspecial++;
    return id;
}

// --- notable troops ---

bool CCivilizacion::AnyadirExplorador(int32_t id) {
    // A named scout is a special troop too and enters both lists. The result is false if either
    // entry fails, and the first is not taken back then.
    if (!exploradores.Anyadir(id)) {
        return false;
    }
    return !EsTropaConNombre(id) || AnyadirEspecial(id);
}

// The counterpart of AnyadirExplorador: a named scout leaves the special list as well.
void CCivilizacion::QuitarExplorador(int32_t id) {
    QuitarPrimero(&exploradores, id);
    if (EsTropaConNombre(id)) {
        QuitarEspecial(id);
    }
}

bool CCivilizacion::AnyadirEspecial(int32_t id) {
    if (!especiales.Anyadir(id)) {
        return false;
    }
    // The named list holds an id once, however many times it enters especiales, hence the search
    // before adding.
    if (EsTropaConNombre(id) && !especialesConNombre.Buscar(id) &&
        !especialesConNombre.Anyadir(id)) {
        return false;
    }
    // Counted last, so an entry that could not be listed does not raise the count that
    // PuedeTenerCenturion reads.
    if (EsTropaCenturion(id)) {
        numCenturiones++;
    }
    return true;
}

// Name and centurion rank are looked up in the world's table, so this must run while the troop is
// still there. With the troop gone, neither the named list nor numCenturiones would be corrected.
void CCivilizacion::QuitarEspecial(int32_t id) {
    QuitarPrimero(&especiales, id);
    if (EsTropaConNombre(id)) {
        QuitarPrimero(&especialesConNombre, id);
    }
    if (EsTropaCenturion(id)) {
        numCenturiones--;
    }
}

// Walks the definitions and the group orders in step and returns the entry at the position of
// tipo. The pointer leads into the list, so the caller can change the value, and it holds only
// until the list is freed or loaded anew. Null when the type is not found.
int32_t* CCivilizacion::DarOrdenGrupo(const TDefUnidad* tipo) {
    CLista<int32_t>::TNodo* fila = ordenesGrupo ? ordenesGrupo->DarCabeza() : nullptr;
    for (const CLista<TDefUnidad*>::TNodo* nodo = DarListaDefUnidades()->DarCabeza();
         nodo && fila; nodo = nodo->siguiente, fila = fila->siguiente) {
        if (nodo->elemento == tipo) {
            return &fila->elemento;
        }
    }
    return nullptr;
}

// --- save and load ---

int CCivilizacion::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    // Runs the parts in one order for saving and loading, and each only if those before it
    // succeeded. Changing that order changes the saved layout.
    if (!archivo || !contexto) {
        return 1;
    }
    contexto->PonerCivilizacion(this);
    if (!archivo->Escribiendo()) {
        // Set before anything is read: the visibility map is fetched from this world, and
        // inicializada lets End release a civilization whose load stopped half way.
        mundo = contexto->DarMundo();
        inicializada = 1;
    }
    int resultado = SerializarCampos(archivo, contexto);
    if (resultado == 0) {
        resultado = SerializarListas(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarMapaVisibilidad(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarZonas(archivo, contexto);
    }
    if (resultado == 0) {
        SerializarRefDefRaza(archivo, contexto, &resultado, &raza);
    }
    if (resultado == 0) {
        resultado = SerializarMapaExploracion(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarTropas(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarOrdenesGrupo(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarRestricciones(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarEstrategia(archivo, contexto);
    }
    return resultado;
}

int CCivilizacion::SerializarCampos(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    if (archivo->SerializarTexto(nombre, kLongitudNombreCivilizacion) != 0 ||
        archivo->SerializarTextoAncho(nombreAncho, kLongitudNombreAnchoCivilizacion) != 0 ||
        archivo->SerializarEntero32(&indice) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The index is a bit of the visibility masks.
        if (indice < 0 || indice >= kMaxCivilizaciones) {
            return 1;
        }
        PonerIndice(indice);
        // The player number is the index, as the diplomacy services hand them out together.
        PonerJugador(indice);
    }
    // The order of the names in these lists is the layout of the save. A field put in the middle
    // would shift everything read after it.
    for (int32_t* campo : {&indiceColor, &equipo, &maxTropas, &maxUnidades, &maxExploradores,
                           &maxMedicos, &maxCenturiones}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SerializarMarca(archivo, &resultado);
    SerializarByte(archivo, &resultado, &local);
    SerializarByte(archivo, &resultado, &alternarFamiliar);
    SerializarMarca(archivo, &resultado);
    // poseeEstrategia is read here, long before the strategy, and tells SerializarEstrategia
    // whether a record follows.
    for (uint8_t* campo : {&neutral, &humana, &poseeEstrategia, &derrotada, &revelada}) {
        SerializarByte(archivo, &resultado, campo);
    }
    SerializarMarca(archivo, &resultado);
    for (int32_t* campo : {&indicePueblo, &indiceExplorador, &indiceEspecial}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SerializarMarca(archivo, &resultado);
    for (int32_t* campo : {&unidadesMatadas, &unidadesPerdidas, &unidadesEntrenadas, &experiencia,
                           &experienciaTotal, &puntosHonor, &numCenturiones, &pcuUsados,
                           &pctUsados, &limitePCU, &limitePCT, &experienciaPorHonor}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    SerializarSiOk64(archivo, contexto, &resultado, posicionInicial);
    SerializarSiOk32(archivo, contexto, &resultado, &tickPercepcion);
    return resultado;
}

int CCivilizacion::SerializarListas(CArchivo* archivo) {
    int resultado = 0;
    SerializarVectorEnteros(archivo, nullptr, &resultado, &tropasMuertas);
    SerializarVectorEnteros(archivo, nullptr, &resultado, &tropasANeutral);
    // The lists come back as saved, and so do the point totals. SerializarTropas therefore
    // attaches the troops without AnyadirTropa, which would enter and charge them a second time.
    for (CLista<int32_t>* lista :
         {&pueblos, &exploradores, &medicos, &especiales, &especialesConNombre}) {
        SerializarIds(archivo, &resultado, lista);
    }
    return resultado;
}

// The map itself is not written, only the index of the civilization it belongs to, since a side
// may look through another's map. On loading, the world must already have that map: if it is not
// found the load fails.
int CCivilizacion::SerializarMapaVisibilidad(CArchivo* archivo) {
    if (!archivo->Escribiendo()) {
        CMapaVisibilidad::AnotarCambio();
    }
    int resultado = 0;
    bool presente = mapaVisibilidad != nullptr;
    if (!SerializarPresencia(archivo, &resultado, &presente) || !presente) {
        if (!archivo->Escribiendo()) {
            mapaVisibilidad = nullptr;
        }
        return resultado;
    }
    int32_t indiceMapa = mapaVisibilidad ? mapaVisibilidad->DarIndiceCivilizacion() : -1;
    if (archivo->SerializarEntero32(&indiceMapa) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        mapaVisibilidad = mundo ? mundo->DarMapaVisibilidad(indiceMapa) : nullptr;
    }
    return mapaVisibilidad ? 0 : 1;
}

int CCivilizacion::SerializarZonas(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t cuenta = zonasIluminadas.DarNumElementos();
    if (!SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        // The old zones go only once the count has been read.
        LiberarZonas();
        if (zonasIluminadas.Init(kCapacidadVector, kPasoVector) != 0) {
            return 1;
        }
    }
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        // Each slot has its own presence byte. An absent zone is skipped and not stored as null,
        // so the loaded vector can be shorter than the count.
        bool presente = archivo->Escribiendo() ? zonasIluminadas[i] != nullptr : false;
        if (!SerializarPresencia(archivo, &resultado, &presente) || !presente) {
            continue;
        }
        if (archivo->Escribiendo()) {
            resultado = zonasIluminadas[i]->Serializar(archivo, contexto);
            continue;
        }
        auto* zona = new (std::nothrow) TZonaVision();
        resultado = zona ? zona->Serializar(archivo, contexto) : 1;
        // The vector takes the zone only if the insertion works; otherwise it is deleted here, a
        // null one without effect.
        if (resultado != 0 || zonasIluminadas.Insertar(zona, -1) != 0) {
            delete zona;
            resultado = 1;
        }
    }
    return resultado;
}

int CCivilizacion::SerializarTropas(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    int32_t cuenta = tropas.DarNumElementos();
    if (!SerializarCuenta(archivo, &resultado, &cuenta)) {
        return resultado;
    }
    if (archivo->Escribiendo()) {
        for (CIteradorLista<CTropa*> it(&tropas); !it.Terminado() && resultado == 0;
             it.Siguiente()) {
            resultado = it.DarElemento()->Serializar(archivo, contexto);
        }
        return resultado;
    }
    // Loading replaces the troops, so those in place are destroyed first.
    DestruirTropas();
    for (int32_t i = 0; i < cuenta && resultado == 0; i++) {
        auto* tropa = new (std::nothrow) CTropa();
        resultado = tropa ? tropa->Serializar(archivo, contexto) : 1;
        // A troop that could not be read or listed has no owner and is deleted on the spot. The
        // ones before it stay in the list, where End finds them.
        if (resultado != 0 || !tropas.Anyadir(tropa)) {
            delete tropa;
            resultado = resultado != 0 ? resultado : 1;
        }
    }
    if (resultado == 0) {
        // The owner is set in one pass after the last troop has loaded, so a failed load leaves
        // this step out.
        ParaCadaTropaPropia(&tropas, [this](CTropa* tropa) { tropa->PonerCivilizacion(this); });
    }
    return resultado;
}

// If the save has no list, the one in place is kept. A loaded list goes by position, so
// DarOrdenGrupo needs the unit definitions in the same order as when it was saved.
int CCivilizacion::SerializarOrdenesGrupo(CArchivo* archivo) {
    int resultado = 0;
    bool presente = ordenesGrupo != nullptr;
    if (!SerializarPresencia(archivo, &resultado, &presente) || !presente) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        delete ordenesGrupo;
        ordenesGrupo = new (std::nothrow) CLista<int32_t>();
    }
    SerializarIds(archivo, &resultado, ordenesGrupo);
    return resultado;
}

// Loading replaces the grid with a new one that has not been through Init; its own Serializar has
// to fill it.
int CCivilizacion::SerializarMapaExploracion(CArchivo* archivo,
                                              CContextoSerializacion* contexto) {
    int resultado = 0;
    bool presente = mapaExploracion != nullptr;
    if (!SerializarPresencia(archivo, &resultado, &presente) || !presente) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        LiberarMapaExploracion();
        mapaExploracion = new (std::nothrow) CMapaExploracion();
    }
    return mapaExploracion ? mapaExploracion->Serializar(archivo, contexto) : 1;
}

int CCivilizacion::SerializarRestricciones(CArchivo* archivo, CContextoSerializacion* contexto) {
    int resultado = 0;
    bool presente = restricciones != nullptr;
    if (!SerializarPresencia(archivo, &resultado, &presente) || !presente) {
        return resultado;
    }
    if (!archivo->Escribiendo()) {
        delete restricciones;
        restricciones = new (std::nothrow) CRestriccionesCivilizacion();
    }
    return restricciones ? restricciones->Serializar(archivo, contexto) : 1;
}

// An owned strategy: a presence byte, its type and its record; a loaded one is made by type and
// attached before its record is read.
int CCivilizacion::SerializarEstrategia(CArchivo* archivo, CContextoSerializacion* contexto) {
    // An unowned strategy writes nothing at all, not even a presence byte. Both directions agree
    // because the flag was handled by SerializarCampos beforehand.
    if (!poseeEstrategia) {
        if (!archivo->Escribiendo()) {
            PonerEstrategia(nullptr);
        }
        return 0;
    }
    bool presente = estrategia != nullptr;
    int32_t tipo = estrategia ? estrategia->GetTipo() : 0;
    if (archivo->SerializarBool(&presente) != 0 || !presente ||
        archivo->SerializarEntero32(&tipo) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // poseeEstrategia already has its loaded value, so PonerEstrategia would take a pointer
        // left here as owned and delete it.
        estrategia = nullptr;
        CEstrategia* leida = CrearEstrategiaPorTipo(tipo);
        if (!leida) {
            // Without this the flag would claim ownership of a strategy that was never made.
            poseeEstrategia = 0;
            return 1;
        }
        PonerEstrategia(leida, 1);
    }
    contexto->PonerCivilizacion(this);
    return estrategia->Serializar(archivo, contexto);
}

bool PuntoBloqueadoCiv(const CCivilizacion* /*civilizacion*/, const TVector2D& /*punto*/,
                       const TVector2D& /*referencia*/, int32_t /*modo*/) {
    return false;
}
