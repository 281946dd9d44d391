/*
 * Keeps what one computer player remembers of its enemies: round zones of the map with the troops
 * last sighted in them, and one record per sighted troop. Actualizar drives it: after a wait, the
 * records age, the visible enemy troops are entered in the zones that contain them (or open a new
 * zone), the zones are revised, and old records and emptied zones are dropped. The list elementos
 * owns the zones; the structure and special lists and the id table hold the same pointers. Init or
 * a load must come first, since zones copy the world and civilization from the memory. Troops,
 * structures and saved objectives go by number and are looked up again.
 */
#include "ai/strategies/MemoriaIA.h"

#include <algorithm>
#include <new>
#include <utility>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/CerebroIA.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/EstrategiaEscaramuza.h"
#include "base/Archivo.h"
#include "base/Geometria.h"
#include "combat/ComportamientoTropa.h"
#include "map/MapaLogico.h"
#include "orders/Diplomacia.h"
#include "structures/EstructuraEntrenamiento.h"
#include "structures/Pueblo.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/IConfiguracionJuego.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// The fixed zone every memory keeps.
constexpr TVector2D kCentroZonaFija{49.0f, 33.0f};
// The flags of a village's and a barracks' element.
constexpr uint32_t kFlagsPueblo =
    FLAG_ELEMENTO_PUEBLO | FLAG_ELEMENTO_ESTRUCTURA | FLAG_ELEMENTO_PERMANENTE;
constexpr uint32_t kFlagsBarracon =
    FLAG_ELEMENTO_BARRACON | FLAG_ELEMENTO_ESTRUCTURA | FLAG_ELEMENTO_PERMANENTE;
constexpr float kReservaZonaFija = 9.0f;
// A zone opened near a structure takes it when the structure's centre lies this much beyond the
// zone's squared radius.
constexpr float kMargenEstructura2 = 9.0f;
// The skirmish difficulty whose memory sees everything.
constexpr int32_t kModoOmnisciente = 2;
// The fewest bytes a troop record, an element record and a start point take, for the counts
// read on load.
constexpr int64_t kBytesTropaVista = 35;
constexpr int64_t kBytesElemento = 80;
// Eight bytes are two 4-byte values, which fits both lists of start points: x and z as floats for
// the positions, as integers for the tiles.
constexpr int64_t kBytesPosicion = 8;

void PonerBit(uint32_t* flags, uint32_t bit, bool puesto) {
    *flags = puesto ? (*flags | bit) : (*flags & ~bit);
}

// The player number, which the visibility questions below take, is not the civilization index that
// indicePropio and indiceDuenyo hold; the two must not be mixed.
int32_t JugadorDe(const CCivilizacion* civilizacion) {
    return civilizacion ? civilizacion->DarJugador() : -1;
}

// The first structure of the list whose centre lies strictly within the squared distance.
CEstructura* EstructuraCercana(CVectorDinamico<CEstructura*>& estructuras, const TVector2D& punto,
                               float distancia2) {
    // List order decides, not closeness: with two structures in range the earlier one is returned
    // even if the later one is nearer. Null entries are skipped.
    for (int i = 0; i < estructuras.DarNumElementos(); i++) {
        if (estructuras[i] && DistanciaPlano2(estructuras[i]->DarCentro(), punto) < distancia2) {
            return estructuras[i];
        }
    }
    return nullptr;
}

bool SabeTodo(const CEstrategia* duenya) {
    // The name test has to come first, because it is what makes the static_cast to the skirmish
    // strategy valid.
    return duenya && duenya->GetName() == kNombreEstrategiaEscaramuza &&
           static_cast<const CEstrategiaEscaramuza*>(duenya)->DarModo() == kModoOmnisciente;
}

// A count read on load must fit the bytes left at the given size per entry.
int SerializarCuenta(CArchivo* archivo, int32_t* cuenta, int64_t bytesPorEntrada) {
    if (archivo->SerializarEntero32(cuenta) != 0) {
        return 1;
    }
    // Writing accepts the count as it is. Loading checks it before the callers resize their lists,
    // so a damaged count fails here instead of asking for a huge allocation.
    return archivo->Escribiendo() || CuentaLegible(archivo, *cuenta, bytesPorEntrada) ? 0 : 1;
}

}  // namespace

// --- the remembered troop ---

void RellenarInfoTropaVista(TInfoTropaVista* info, const CTropa* tropa) {
    CCivilizacion* civilizacion = tropa->DarCivilizacion();
    info->id = tropa->DarHandle();
    info->defUnidad = const_cast<TDefUnidad*>(tropa->DarDefUnidad());
    // Despite the field's name this is the civilization's index, -1 for a troop without one, and
    // not its player number.
    info->jugador = civilizacion ? civilizacion->DarIndice() : -1;
    info->potencia = PotenciaTropa(tropa);
    info->posicion = tropa->DarPosicion2D();
    info->distancia = EsTropaDeDistancia(tropa);
    // Filling a record starts its age again, so the age counts from the last sighting;
    // EnvejecerTropas adds to it and Podar forgets by it.
    info->edad = 0;
    info->mascaraCasillas = DarMascaraCasillaTropa(tropa);
    info->mascaraTerrenos = DarMascaraTerrenoTropa(tropa);
    info->grande = EsTropaGrande(tropa);
}

int SerializarInfoTropaVista(TInfoTropaVista* info, CArchivo* archivo,
                             CContextoSerializacion* contexto) {
    if (!info || !archivo) {
        return 1;
    }
    // The order of the steps is the record's layout for writing and reading alike, so moving one
    // changes the save format. It is not the order in which RellenarInfoTropaVista fills the
    // fields: jugador comes last here.
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &info->id);
    SerializarRefDefUnidad(archivo, contexto, &resultado, &info->defUnidad);
    SerializarSiOk32(archivo, contexto, &resultado, &info->potencia);
    if (resultado == 0) {
        resultado = archivo->SerializarVector2(&info->posicion);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&info->distancia);
    }
    for (void* campo : {static_cast<void*>(&info->edad), static_cast<void*>(&info->mascaraCasillas),
                        static_cast<void*>(&info->mascaraTerrenos)}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&info->grande);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &info->jugador);
    return resultado != 0 ? resultado : SaltarBloqueArchivo(archivo);
}

// --- the element ---

void CElementoMemoria::Init(CMemoriaIA* nuevaMemoria, int32_t nuevoId, const TVector2D& punto,
                            float nuevoRadio2, int32_t nuevaEstructura, uint32_t nuevosFlags) {
    *this = CElementoMemoria{};
    // The assignment above has just put every field back to its default, so an element that is
    // initialised again keeps no claims, troops or settings.
    activo = true;
    memoria = nuevaMemoria;
    // The world is copied, not asked for each time, so the memory must have its own set before it
    // creates elements; Init and Serializar both see to that.
    mundo = memoria->DarMundo();
    indicePropio = memoria->DarCivilizacion() ? memoria->DarCivilizacion()->DarIndice() : -1;
    id = nuevoId;
    centro = punto;
    radio2 = nuevoRadio2;
    estructura = nuevaEstructura;
    flags = nuevosFlags;
}

void CElementoMemoria::Reclamar(CObjetivo* objetivo) {
    if (!objetivo) {
        return;
    }
    // The same objective may be listed more than once, as nothing looks for an earlier claim. The
    // claim is dated with the element's last revision, not with the memory's current tick.
    reclamos.push_back(objetivo);
    tickReclamo = tickRevision;
}

// Takes out every copy of the pointer, so one call undoes repeated claims.
void CElementoMemoria::Soltar(const CObjetivo* objetivo) { std::erase(reclamos, objetivo); }

CObjetivo* CElementoMemoria::DarReclamoDeTipo(int32_t tipo) const {
    for (CObjetivo* objetivo : reclamos) {
        // The first claim of the type in claim order wins. No null test is needed, since Reclamar
        // and the load both keep null out of the list.
        if (objetivo->GetTipo() == tipo) {
            return objetivo;
        }
    }
    return nullptr;
}

CEstructura* CElementoMemoria::DarEstructura() const {
    CEnte* ente =
        mundo && estructura >= 0 ? mundo->DarTablaEntes().BuscarHandle(estructura) : nullptr;
    // The type code is checked before the conversion, so a handle that names some other kind of
    // entity gives null, like one that names nothing.
    return ente && ente->DarTipo() == TIPO_EA ? ente->ComoEstructura() : nullptr;
}

// An owner counts just while the troop remembered as holder is alive and still belongs to that
// owner. With indiceDuenyo 2 and holder 57, the answer is 2 until troop 57 dies or passes to
// civilization 3, then -1. The troop is looked up in the world on each call, so the answer can
// change between two revisions.
int32_t CElementoMemoria::DarIndiceDuenyoActivo() const {
    if (indiceDuenyo == -1 || sostenedor == -1) {
        return -1;
    }
    const CTropa* tropa = BuscarTropaViva(mundo, sostenedor);
    const CCivilizacion* suya = tropa ? tropa->DarCivilizacion() : nullptr;
    return suya && suya->DarIndice() == indiceDuenyo ? indiceDuenyo : -1;
}

CCivilizacion* CElementoMemoria::DarDuenyoActivo() const {
    const int32_t indice = DarIndiceDuenyoActivo();
    return indice != -1 && mundo ? mundo->BuscarCivilizacion(indice) : nullptr;
}

bool CElementoMemoria::EstructuraEnPie() const {
    const CEstructura* suya = DarEstructura();
    return suya && suya->DarVidaVista(JugadorDe(memoria->DarCivilizacion())) > 0;
}

bool CElementoMemoria::VerTropa(const CTropa* tropa, int32_t tick) {
    tickRevision = tick;
    // The edge is outside: a troop at exactly the radius is not in the zone. Recontar uses the
    // same test, so both agree on who belongs. The revision tick above is set even for a troop
    // outside.
    if (DistanciaPlano2(tropa->DarPosicion2D(), centro) >= radio2) {
        return false;
    }
    const int32_t handle = tropa->DarHandle();
    // The first troop sighted in a tick replaces the list, and later ones in that tick are
    // appended. If the zone held 4 and 9 from tick 10 and troop 4 is seen at tick 14, the list
    // becomes just 4 with its power; 9 returns only if it is seen as well. The search for the
    // handle keeps a troop from adding its power twice.
    if (tick == tickAvistamiento) {
        // A full list leaves the troop out: it adds no power either.
        if (std::find(tropas.begin(), tropas.end(), handle) == tropas.end() &&
            tropas.size() < kMaxTropasElemento) {
            tropas.push_back(handle);
            potencia += PotenciaTropa(tropa);
        }
    } else {
        tickAvistamiento = tick;
        tropas.assign(1, handle);
        potencia = PotenciaTropa(tropa);
        // Both marks describe the current sighting, so they fall with the old list. The attack
        // mark is then set again if one of the troops sighted in this tick is attacking.
        flags &= ~(FLAG_ELEMENTO_ATAQUE | FLAG_ELEMENTO_AVISTADO);
    }
    const CComportamientoTropa* comportamiento = tropa->DarComportamiento();
    if (comportamiento && comportamiento->EstaAtacando(-1)) {
        flags |= FLAG_ELEMENTO_ATAQUE;
    }
    flags |= FLAG_ELEMENTO_AVISTADO;
    return true;
}

// Troops gone or now outside leave the list; the power is summed again.
void CElementoMemoria::Recontar() {
    // The sum must start at 0 here because the test below adds to it as it runs. erase_if calls
    // the test exactly once per handle, so each troop kept is counted once. Positions and power
    // are the troops' present ones, and no troop is added.
    potencia = 0;
    std::erase_if(tropas, [this](int32_t handle) {
        const CTropa* tropa = BuscarTropaViva(mundo, handle);
        if (!tropa || DistanciaPlano2(tropa->DarPosicion2D(), centro) >= radio2) {
            return true;
        }
        potencia += PotenciaTropa(tropa);
        return false;
    });
}

// The village's or barracks' owner and inhabitants as the memory's civilization sees them now;
// a village also its holder.
void CElementoMemoria::VerEstructura(int32_t tick, bool forzado) {
    const CCivilizacion* propia = memoria->DarCivilizacion();
    const int32_t jugador = JugadorDe(propia);
    // The cast gives null for a missing structure as well as for one that does not train. Without
    // a view of the structure what was remembered stays as it was, owner included.
    const auto* entrenamiento = dynamic_cast<const CEstructuraEntrenamiento*>(DarEstructura());
    if (!entrenamiento || !(forzado || entrenamiento->EsVisiblePara(jugador))) {
        return;
    }
    const CCivilizacion* duenya = entrenamiento->DarCivilizacion();
    tickAvistamiento = tick;
    habitantes = entrenamiento->DarHabitantesVistos(jugador);
    // A structure of the neutral civilization is remembered as having no owner, the same -1 as for
    // no civilization.
    indiceDuenyo = duenya && duenya != mundo->DarCivilizacionNeutral() ? duenya->DarIndice() : -1;
    if (TieneFlag(FLAG_ELEMENTO_PUEBLO)) {
        const auto* pueblo = dynamic_cast<const CPueblo*>(entrenamiento);
        sostenedor = pueblo ? pueblo->DarTropaRetenida() : -1;
    }
}

void CElementoMemoria::Revisar(int32_t tick, bool forzado) {
    // A zone that VerTropa has filled in this tick needs no recount. Otherwise the list is
    // corrected just when the centre's cell is in view now or the revision is forced; a zone out
    // of sight goes on remembering its troops, even if they have left.
    if (tick != tickAvistamiento) {
        const CCivilizacion* propia = memoria->DarCivilizacion();
        const CMapaVisibilidad* visibilidad = propia ? propia->DarMapaVisibilidad() : nullptr;
        const int x = static_cast<int>(centro.x);
        const int z = static_cast<int>(centro.z);
        // The map must be valid and contain the cell before the cell is read; a centre off the map
        // counts as not in view.
        const bool enVista = visibilidad && visibilidad->EsValida() &&
                             visibilidad->Contiene(x, z) &&
                             (visibilidad->DarCelda(x, z) & kCeldaVistaAhora) != 0;
        if (forzado || enVista) {
            Recontar();
            tickAvistamiento = tick;
        }
    }
    // This stands outside the test above because the structure has its own visibility check: it
    // can be seen while the zone's centre is not, and it is also read when troops were sighted in
    // this tick.
    if (TieneFlag(FLAG_ELEMENTO_PUEBLO) || TieneFlag(FLAG_ELEMENTO_BARRACON)) {
        VerEstructura(tick, forzado);
    }
    tickRevision = tick;
}

int CElementoMemoria::SerializarReclamos(CArchivo* archivo, CContextoSerializacion* contexto) {
    int32_t cuenta = static_cast<int32_t>(reclamos.size());
    if (SerializarCuenta(archivo, &cuenta, 4) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (CObjetivo* objetivo : reclamos) {
            // Claims are saved as objective ids, since pointers mean nothing in a later session.
            int32_t idObjetivo = objetivo ? objetivo->DarId() : -1;
            if (archivo->SerializarEntero32(&idObjetivo) != 0) {
                return 1;
            }
        }
        return 0;
    }
    const CCerebroIA* cerebro = contexto->DarCerebroIA();
    reclamos.clear();
    for (int32_t i = 0; i < cuenta; i++) {
        int32_t idObjetivo = -1;
        if (archivo->SerializarEntero32(&idObjetivo) != 0) {
            return 1;
        }
        // The brain must already hold its objectives when the memory is loaded. An id it does not
        // know, -1 for a null claim included, fails the whole load instead of dropping the claim.
        CObjetivo* objetivo = cerebro ? cerebro->BuscarObjetivo(idObjetivo) : nullptr;
        if (!objetivo) {
            return 1;
        }
        reclamos.push_back(objetivo);
    }
    return 0;
}

// The record holds neither the memory nor the world, so on load the element must have gone through
// Init first. As elsewhere, the order of the steps is the save layout in both directions.
int CElementoMemoria::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    SerializarSiOk32(archivo, contexto, &resultado, &id);
    if (resultado == 0) {
        resultado = archivo->SerializarFloat(&radio2);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarVector2(&centro);
    }
    for (int32_t* campo : {&potencia, &tickAvistamiento, &tickRevision, &indicePropio,
                           &indiceDuenyo, &habitantes, &estructura, &sostenedor}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &ajustes.flags);
    SerializarSiOk32(archivo, contexto, &resultado, &ajustes.retraso);
    SerializarSiOk32(archivo, contexto, &resultado, &ajustes.idObjetivo);
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarReclamos(archivo, contexto);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &tickReclamo);
    if (resultado == 0) {
        resultado = archivo->SerializarFloat(&valorReserva);
    }
    SerializarSiOk32(archivo, contexto, &resultado, &flags);
    if (resultado == 0) {
        resultado = SerializarTropas(archivo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    if (resultado == 0 && !archivo->Escribiendo()) {
        activo = true;
    }
    return resultado;
}

// The troops listed stay in the record: a zone out of sight keeps them, pruning and the
// remembered power read them, so a loaded game would otherwise play on differently.
int CElementoMemoria::SerializarTropas(CArchivo* archivo) {
    int32_t cuenta = static_cast<int32_t>(tropas.size());
    if (SerializarCuenta(archivo, &cuenta, 4) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        // The limit is the one VerTropa keeps when it adds troops, so a longer list cannot come
        // from a record written here and is refused.
        if (cuenta < 0 || cuenta > kMaxTropasElemento) {
            return 1;
        }
        // The list gets its final size first, so the loop below serves both directions: it writes
        // the handles or overwrites the -1 places.
        tropas.assign(static_cast<size_t>(cuenta), -1);
    }
    for (int32_t& idTropa : tropas) {
        if (archivo->SerializarEntero32(&idTropa) != 0) {
            return 1;
        }
    }
    return 0;
}

// --- the memory ---

CMemoriaIA::~CMemoriaIA() { End(); }

void CMemoriaIA::Init(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
                      const CEstrategia* duenya) {
    // Frees the zones of an earlier use before the lists are filled again; it does nothing on a
    // memory that is not active.
    End();
    ticks = 1;
    ultimaRevision = 0;
    mundo = nuevoMundo;
    civilizacion = nuevaCivilizacion;
    IniciarPosiciones();
    // The wait starts as already over, so the first Actualizar looks at the world at once.
    espera = kEsperaMemoria;
    omnisciente = SabeTodo(duenya);
    activo = true;
    if (mundo) {
        CrearElementosEstructuras();
    }
    if (CElementoMemoria* fija = new (std::nothrow) CElementoMemoria) {
        fija->Init(this, TomarIdLibre(), kCentroZonaFija, kRadio2Elemento, -1,
                   FLAG_ELEMENTO_ESPECIAL | FLAG_ELEMENTO_PERMANENTE);
        fija->PonerValorReserva(kReservaZonaFija);
        // Registrar deletes the zone when it refuses it, so the pointer may be used only after a
        // true answer. If the allocation fails, the memory simply has no fixed zone.
        if (Registrar(fija)) {
            elementosEspeciales.push_back(fija);
        }
    }
}

// One start point per player of the game setup, in its order.
void CMemoriaIA::IniciarPosiciones() {
    const IConfiguracionJuego* configuracion = mundo ? mundo->DarConfiguracion() : nullptr;
    const TJugadorPartida* jugadores =
        configuracion ? configuracion->DarJugadoresPartida() : nullptr;
    // Without a world, a configuration or a player list the count is 0 and both lists stay empty.
    const int32_t cuenta = jugadores ? configuracion->DarNumJugadoresPartida() : 0;
    for (int32_t i = 0; i < cuenta; i++) {
        const TVector2D punto{jugadores[i].posicion[0], jugadores[i].posicion[1]};
        posicionesInicio.push_back(punto);
        // The tile is the position with its decimals cut off: 12.7, 40.2 gives 12, 40. Both lists
        // grow together, so one index names the same player in both.
        casillasInicio.push_back({static_cast<int32_t>(punto.x), static_cast<int32_t>(punto.z)});
    }
}

// Villages first, then barracks, each in the map's order. Each element is its own structure's:
// a structure near another one would otherwise take the first one's and leave its own without an
// element, so it could never train.
void CMemoriaIA::CrearElementosEstructuras() {
    CMapaLogico& mapa = mundo->DarMapa();
    const std::pair<CVectorDinamico<CEstructura*>*, uint32_t> listas[] = {
        {&mapa.DarPueblos(), kFlagsPueblo}, {&mapa.DarBarracones(), kFlagsBarracon}};
    for (const auto& [lista, flags] : listas) {
        for (int i = 0; i < lista->DarNumElementos(); i++) {
            const CEstructura* estructura = (*lista)[i];
            CElementoMemoria* elemento =
                estructura ? CrearElemento(estructura->DarCentro(), kRadio2Elemento,
                                           estructura->DarHandle(), flags)
                           : nullptr;
            if (elemento) {
                elementosEstructura.push_back(elemento);
            }
        }
    }
}

// A zone opened on a sighting takes the first village, else the first barracks, whose centre
// lies near it.
CElementoMemoria* CMemoriaIA::CrearElemento(const TVector2D& punto, float radio2) {
    CMapaLogico& mapa = mundo->DarMapa();
    // Both sides are squared, so the margin is added to the square and not to the radius. For a
    // radio2 of 100 the limit is 109: a structure 10.4 away (108.16) is taken, one 10.5 away
    // (110.25) is not.
    const float distancia2 = radio2 + kMargenEstructura2;
    if (const CEstructura* pueblo = EstructuraCercana(mapa.DarPueblos(), punto, distancia2)) {
        // The zone stays centred on the sighting, not on the structure. Through the structure's
        // flags it becomes permanent, which keeps Podar from removing it.
        return CrearElemento(punto, radio2, pueblo->DarHandle(), kFlagsPueblo);
    }
    if (const CEstructura* barracon = EstructuraCercana(mapa.DarBarracones(), punto, distancia2)) {
        return CrearElemento(punto, radio2, barracon->DarHandle(), kFlagsBarracon);
    }
    return CrearElemento(punto, radio2, -1, 0);
}

CElementoMemoria* CMemoriaIA::CrearElemento(const TVector2D& punto, float radio2,
                                            int32_t estructura, uint32_t flags) {
    auto* elemento = new (std::nothrow) CElementoMemoria;
    if (!elemento) {
        return nullptr;
    }
    elemento->Init(this, TomarIdLibre(), punto, radio2, estructura, flags);
    return Registrar(elemento) ? elemento : nullptr;
}

// Steps over ids in use: with siguienteId 5 and zones 5 and 6 in the table it returns 7 and leaves
// 8. A pruned zone's id is not handed out again, as the counter only rises until End puts it back
// to 0.
int32_t CMemoriaIA::TomarIdLibre() {
    while (tablaIds.contains(siguienteId)) {
        siguienteId++;
    }
    return siguienteId++;
}

// Takes ownership in either case: the zone joins the owning list, or it is deleted when its id is
// negative or already taken. After a false answer the caller must not touch or delete it.
bool CMemoriaIA::Registrar(CElementoMemoria* elemento) {
    const int32_t id = elemento->DarId();
    if (id < 0 || !tablaIds.emplace(id, elemento).second) {
        delete elemento;
        return false;
    }
    // Ids read from a save do not come from TomarIdLibre, so the counter is pushed past them here:
    // registering id 12 leaves it at 13 or higher.
    siguienteId = std::max(siguienteId, id + 1);
    elementos.push_back(elemento);
    return true;
}

void CMemoriaIA::BorrarElemento(CElementoMemoria* elemento) {
    // The id is read from the zone, so this and the removal from the three lists must come before
    // the delete. Later zones move one place down in elementos, which Podar's loop relies on.
    tablaIds.erase(elemento->DarId());
    std::erase(elementosEstructura, elemento);
    std::erase(elementosEspeciales, elemento);
    std::erase(elementos, elemento);
    delete elemento;
}

void CMemoriaIA::End() {
    // Makes a second call harmless, such as the destructor's after an explicit End.
    if (!activo) {
        return;
    }
    // Only this list frees the zones. The structure and special lists and the id table hold the
    // same pointers and are just cleared.
    for (CElementoMemoria* elemento : elementos) {
        delete elemento;
    }
    elementos.clear();
    elementosEstructura.clear();
    elementosEspeciales.clear();
    tablaIds.clear();
    siguienteId = 0;
    tropasVistas.clear();
    posicionesInicio.clear();
    casillasInicio.clear();
    activo = false;
}

void CMemoriaIA::Actualizar() {
    // Idle steps count espera up, and the step that works puts it back to 0, so one step in
    // kEsperaMemoria + 1 does the work. Were the constant 3, three idle steps would follow each
    // working one. The tick rises on both paths.
    if (espera < kEsperaMemoria) {
        espera++;
        ticks++;
        return;
    }
    if (omnisciente) {
        // The memory that sees everything neither ages its records nor prunes.
        ultimaRevision = ticks;
        VerTodosLosEnemigos();
    } else {
        ActualizacionCompleta();
    }
    espera = 0;
    ticks++;
}

void CMemoriaIA::ActualizacionCompleta() {
    // Ageing must come before ultimaRevision moves, since it measures the steps since then, and
    // before the sightings, which put the age of the troops seen back to 0. Pruning comes last,
    // when the revision has emptied the zones whose troops left.
    EnvejecerTropas();
    ultimaRevision = ticks;
    AvistarEnemigos(false);
    RevisarElementos(false);
    Podar();
}

void CMemoriaIA::VerTodosLosEnemigos() {
    AvistarEnemigos(true);
    RevisarElementos(true);
}

// A record ages by the steps since the last full update while its troop is still an enemy's.
void CMemoriaIA::EnvejecerTropas() {
    // With the last revision at tick 5 and now tick 9, each record kept ages by 4: an age of 3
    // becomes 7, and goes back to 0 if the troop is sighted in this same update.
    const int32_t pasos = ticks - ultimaRevision;
    std::erase_if(tropasVistas, [this, pasos](TInfoTropaVista& info) {
        const CTropa* tropa = BuscarTropaViva(mundo, info.id);
        if (!tropa || !tropa->DarCivilizacion() ||
            !SonCivilizacionesEnemigas(tropa->DarCivilizacion(), civilizacion)) {
            // The record also goes when the troop has died or its civilization is no longer an
            // enemy, whether or not this player could have seen that happen.
            return true;
        }
        info.edad += pasos;
        return false;
    });
}

// Every enemy troop but a familiar that the civilization sees, or that attacks one of its
// allies; every one of them when told to see all.
void CMemoriaIA::AvistarEnemigos(bool todos) {
    if (!mundo || !civilizacion) {
        return;
    }
    TPasoAvistamiento paso;
    for (size_t i = 0; i < tropasVistas.size(); i++) {
        // Maps each troop to its place in tropasVistas, so that a sighting finds its record
        // without a search. The places stay right during the pass because records are only
        // appended until the loop is over.
        paso.posiciones[tropasVistas[i].id] = i;
    }
    const int32_t jugador = JugadorDe(civilizacion);
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); i++) {
        CCivilizacion* otra = civilizaciones[i];
        if (!otra || !SonCivilizacionesEnemigas(otra, civilizacion)) {
            continue;
        }
        for (const auto* nodo = otra->DarTropas().DarCabeza(); nodo; nodo = nodo->siguiente) {
            const CTropa* tropa = nodo->elemento;
            if (tropa && !EsTropaFamiliar(tropa) &&
                (todos || tropa->EsVisiblePara(jugador) ||
                 EsObjetivoAtaqueAliado(tropa, civilizacion))) {
                AnotarTropa(tropa, &paso);
            }
        }
    }
    // Records of troops without hit points are removed here and not when they are met, as erasing
    // one during the pass would shift the places kept in paso.
    std::erase_if(tropasVistas, [&paso](const TInfoTropaVista& info) {
        return std::find(paso.sinVida.begin(), paso.sinVida.end(), info.id) != paso.sinVida.end();
    });
}

void CMemoriaIA::AnotarTropa(const CTropa* tropa, TPasoAvistamiento* paso) {
    int vistas = 0;
    for (CElementoMemoria* elemento : elementos) {
        // Each zone is offered the troop, with no stop at the first that takes it: zones may
        // overlap, and a troop then stands in several lists.
        vistas += elemento->VerTropa(tropa, ticks) ? 1 : 0;
    }
    if (vistas == 0) {
        // The new zone is opened after the loop because it is appended to the list the loop walks.
        // It is centred on the troop, so further troops near by in the same pass join it instead
        // of opening their own.
        if (CElementoMemoria* nuevo = CrearElemento(tropa->DarPosicion2D(), kRadio2Elemento)) {
            nuevo->VerTropa(tropa, ticks);
        }
    }
    RecordarTropa(tropa, paso);
}

// The troop's record is filled again (appended when new) while it has hit points, dropped when
// it has none.
void CMemoriaIA::RecordarTropa(const CTropa* tropa, TPasoAvistamiento* paso) {
    const auto it = paso->posiciones.find(tropa->DarHandle());
    if (tropa->DarVida() <= 0) {
        if (it != paso->posiciones.end()) {
            paso->sinVida.push_back(tropa->DarHandle());
        }
        return;
    }
    if (it != paso->posiciones.end()) {
        RellenarInfoTropaVista(&tropasVistas[it->second], tropa);
        return;
    }
    // The size before the append is the new record's place: with 3 records the fourth gets place
    // 3. Taken after the append it would be one too high.
    paso->posiciones[tropa->DarHandle()] = tropasVistas.size();
    RellenarInfoTropaVista(&tropasVistas.emplace_back(), tropa);
}

void CMemoriaIA::RevisarElementos(bool forzado) {
    for (CElementoMemoria* elemento : elementos) {
        elemento->Revisar(ticks, forzado);
    }
}

// Emptied plain zones go, in creation order, while more than kMaxElementosSinPoda remain; then
// the troops not seen for too long are forgotten.
void CMemoriaIA::Podar() {
    for (size_t i = 0; i < elementos.size() && elementos.size() > kMaxElementosSinPoda;) {
        CElementoMemoria* elemento = elementos[i];
        // The index stays put after a removal, since the next zone has moved into its place. Were
        // the limit 50, with 52 zones at most two would go; permanent zones and zones with troops
        // stay even above the limit.
        if (!elemento->TieneFlag(FLAG_ELEMENTO_PERMANENTE) && elemento->DarTropas().empty()) {
            BorrarElemento(elemento);
        } else {
            i++;
        }
    }
    // This forgets just the record. The zones keep the troop's handle until a new sighting or a
    // recount changes their list, so the two stores can differ.
    std::erase_if(tropasVistas,
                  [](const TInfoTropaVista& info) { return info.edad >= kEdadOlvidoTropa; });
}

// --- structures ---

CElementoMemoria* CMemoriaIA::DarElemento(int32_t idEstructura) const {
    for (CElementoMemoria* elemento : elementosEstructura) {
        if (elemento->DarIdEstructura() == idEstructura) {
            return elemento;
        }
    }
    return nullptr;
}

CElementoMemoria* CMemoriaIA::DarElementoPorId(int32_t id) const {
    const auto it = tablaIds.find(id);
    return it != tablaIds.end() ? it->second : nullptr;
}

TAjustesEntrenamiento* CMemoriaIA::DarAjustesEntrenamiento(int32_t idEstructura) const {
    CElementoMemoria* elemento = DarElemento(idEstructura);
    // The pointer leads into the element itself and lasts no longer than it: Init, End and a load
    // make it invalid.
    return elemento ? &elemento->DarAjustes() : nullptr;
}

template <class F>
void CMemoriaIA::ParaCadaAjuste(int32_t idEstructura, F funcion) {
    for (CElementoMemoria* elemento : elementosEstructura) {
        // The value for all villages matches the whole list, barracks included. An id that is not
        // in the list changes nothing.
        if (idEstructura == kTodosLosPueblos || elemento->DarIdEstructura() == idEstructura) {
            funcion(elemento->DarAjustes());
        }
    }
}

void CMemoriaIA::PonerRetrasoEntrenamiento(int32_t idEstructura, int32_t pasos) {
    ParaCadaAjuste(idEstructura, [pasos](TAjustesEntrenamiento& ajustes) {
        ajustes.retraso = pasos;
        // The flag follows the number of steps: 40 stores the delay and sets the flag, 0 stores 0
        // and clears it.
        PonerBit(&ajustes.flags, FLAG_PUEBLO_RETRASO, pasos != 0);
    });
}

void CMemoriaIA::PonerEntrenamiento(int32_t idEstructura, bool encendido) {
    ParaCadaAjuste(idEstructura, [encendido](TAjustesEntrenamiento& ajustes) {
        // The flag has the opposite sense, set when training is off, hence the negation; the
        // automatic generation below works the same way.
        PonerBit(&ajustes.flags, FLAG_PUEBLO_SIN_ENTRENAMIENTO, !encendido);
    });
}

void CMemoriaIA::PonerGeneracionAutomatica(int32_t idEstructura, bool activa) {
    ParaCadaAjuste(idEstructura, [activa](TAjustesEntrenamiento& ajustes) {
        PonerBit(&ajustes.flags, FLAG_PUEBLO_SIN_GENERACION, !activa);
    });
}

void CMemoriaIA::PonerObjetivoTropasGeneradas(int32_t idEstructura, int32_t idObjetivo) {
    ParaCadaAjuste(idEstructura, [idObjetivo](TAjustesEntrenamiento& ajustes) {
        ajustes.idObjetivo = idObjetivo;
    });
}

void CMemoriaIA::SoltarReclamos(const CObjetivo* objetivo) {
    // Claims are plain pointers that DarReclamoDeTipo and the save follow, so an objective must be
    // let go of here before it is destroyed.
    for (CElementoMemoria* elemento : elementos) {
        elemento->Soltar(objetivo);
    }
}

// --- queries ---

void CMemoriaIA::ClasificarPueblos(TPueblosPorDuenyo* pueblos) const {
    *pueblos = TPueblosPorDuenyo{};
    for (CElementoMemoria* elemento : elementosEstructura) {
        // The owner is the one confirmed by a living holder, so a village whose holder has died
        // goes with the ownerless. A known owner that is neither this civilization, an ally nor an
        // enemy puts the element in no list.
        const CCivilizacion* duenya = elemento->DarDuenyoActivo();
        if (!duenya) {
            pueblos->sinDuenyo.push_back(elemento);
        } else if (duenya == civilizacion) {
            pueblos->propios.push_back(elemento);
        } else if (CivilizacionesAliadas(duenya, civilizacion)) {
            pueblos->aliados.push_back(elemento);
        } else if (SonCivilizacionesEnemigas(duenya, civilizacion)) {
            pueblos->enemigos.push_back(elemento);
        }
    }
}

void CMemoriaIA::BuscarZonasConEnemigos(std::vector<CElementoMemoria*>* zonas,
                                        const TVector2D& punto, int32_t potenciaMinima) const {
    zonas->clear();
    for (CElementoMemoria* elemento : elementos) {
        // The power must be above the minimum, so a minimum of 0 leaves out zones with no power
        // left, which may still carry the sighted mark. Here a point exactly on the edge counts as
        // inside, unlike in VerTropa.
        if (elemento->TieneFlag(FLAG_ELEMENTO_AVISTADO) &&
            elemento->DarPotencia() > potenciaMinima &&
            elemento->DarRadio2() >= DistanciaPlano2(punto, elemento->DarCentro())) {
            zonas->push_back(elemento);
        }
    }
}

void CMemoriaIA::BuscarZonasJuntoASegmento(std::vector<CElementoMemoria*>* zonas,
                                           const TVector2D* inicio, const TVector2D* fin,
                                           int32_t potenciaMinima) const {
    // With a null argument the list is left as it was; otherwise it is emptied first, so it holds
    // just this search's zones.
    if (!zonas || !inicio || !fin) {
        return;
    }
    zonas->clear();
    for (CElementoMemoria* elemento : elementos) {
        TVector2D cercano;
        if (elemento->TieneFlag(FLAG_ELEMENTO_AVISTADO) &&
            elemento->DarPotencia() > potenciaMinima &&
            SegmentoCercaDePunto2D(elemento->DarCentro(), *inicio, *fin, elemento->DarRadio2(),
                                   &cercano)) {
            zonas->push_back(elemento);
        }
    }
}

void CMemoriaIA::DarTropasRecordadas(std::vector<TTropaRecordadaZona>* tropas) const {
    // Entries the caller already had are kept and not compared. Repeats are looked for from here
    // on, so a troop in two overlapping zones is added once, with the data of the zone created
    // first.
    const size_t primera = tropas->size();
    for (const CElementoMemoria* elemento : elementos) {
        for (int32_t handle : elemento->DarTropas()) {
            const bool repetida =
                std::any_of(tropas->begin() + static_cast<std::ptrdiff_t>(primera), tropas->end(),
                            [handle](const TTropaRecordadaZona& t) { return t.id == handle; });
            const CTropa* tropa = repetida ? nullptr : BuscarTropaViva(mundo, handle);
            if (tropa && !EsTropaFamiliar(tropa)) {
                // The place given is the centre of the zone, not where the troop is, while the
                // power is the troop's present one. The last value is how old the sighting was at
                // the zone's last revision: revised at 20 and sighted at 14 gives 6.
                tropas->push_back({handle, PotenciaTropa(tropa), elemento->DarCentro(),
                                   PuedeEntrarBosqueCerrado(tropa),
                                   elemento->DarTickRevision() - elemento->DarTickAvistamiento()});
            }
        }
    }
}

int32_t CMemoriaIA::DarPotenciaRecordada() const {
    int32_t suma = 0;
    // Sums the records and not the zones, where a troop in two overlapping zones would count
    // twice. The power is the one noted at the last sighting.
    for (const TInfoTropaVista& info : tropasVistas) {
        suma += info.potencia;
    }
    return suma;
}

int32_t CMemoriaIA::DarPotenciaRecordadaCerca(const TVector2D& punto, float distancia) const {
    const float distancia2 = distancia * distancia;
    int32_t suma = 0;
    for (const TInfoTropaVista& info : tropasVistas) {
        if (DistanciaPlano2(info.posicion, punto) < distancia2) {
            suma += info.potencia;
        }
    }
    return suma;
}

// The distance comes already squared, unlike in DarPotenciaRecordadaCerca: for a reach of 10 pass
// 100 here and 10 there.
bool CMemoriaIA::HayTropaVistaCerca(const TVector2D& punto, float distancia2) const {
    return std::any_of(tropasVistas.begin(), tropasVistas.end(), [&](const TInfoTropaVista& info) {
        return DistanciaPlano2(info.posicion, punto) < distancia2;
    });
}

bool CMemoriaIA::HayEnemigosRecordados() const {
    // Asks the zones and not the records, so it can be true for a troop whose record has been
    // forgotten.
    return std::any_of(elementos.begin(), elementos.end(),
                       [](const CElementoMemoria* e) { return !e->DarTropas().empty(); });
}

CElementoMemoria* CMemoriaIA::DarZonaMasFuerte() const {
    CElementoMemoria* fuerte = nullptr;
    for (CElementoMemoria* elemento : elementos) {
        // Starting from 0 leaves out zones without power, so the answer may be null. Equals do not
        // replace the one found: with powers 0, 30 and 30 the second zone is returned.
        if (elemento->DarPotencia() > (fuerte ? fuerte->DarPotencia() : 0)) {
            fuerte = elemento;
        }
    }
    return fuerte;
}

const TInfoTropaVista* CMemoriaIA::DarTropaVista(int32_t idTropa) const {
    for (const TInfoTropaVista& info : tropasVistas) {
        if (info.id == idTropa) {
            // Points into tropasVistas, whose records move when others are added or removed, so it
            // must not be kept across an update.
            return &info;
        }
    }
    return nullptr;
}

// --- save and load ---

int CMemoriaIA::SerializarTropasVistas(CArchivo* archivo, CContextoSerializacion* contexto) {
    int32_t cuenta = static_cast<int32_t>(tropasVistas.size());
    if (SerializarCuenta(archivo, &cuenta, kBytesTropaVista) != 0) {
        return 1;
    }
    // When writing, the count is the list's own size and this changes nothing; when loading it
    // makes the places that the loop fills.
    tropasVistas.resize(static_cast<size_t>(cuenta));
    for (TInfoTropaVista& info : tropasVistas) {
        if (const int resultado = SerializarInfoTropaVista(&info, archivo, contexto)) {
            return resultado;
        }
    }
    return 0;
}

int CMemoriaIA::SerializarPosiciones(CArchivo* archivo) {
    int32_t cuenta = static_cast<int32_t>(posicionesInicio.size());
    if (SerializarCuenta(archivo, &cuenta, kBytesPosicion) != 0) {
        return 1;
    }
    posicionesInicio.resize(static_cast<size_t>(cuenta));
    for (TVector2D& punto : posicionesInicio) {
        if (archivo->SerializarVector2(&punto) != 0) {
            return 1;
        }
    }
    cuenta = static_cast<int32_t>(casillasInicio.size());
    if (SerializarCuenta(archivo, &cuenta, kBytesPosicion) != 0) {
        return 1;
    }
    casillasInicio.resize(static_cast<size_t>(cuenta));
    for (TCasilla& casilla : casillasInicio) {
        if (archivo->SerializarEntero32(&casilla.x) != 0 ||
            archivo->SerializarEntero32(&casilla.z) != 0) {
            return 1;
        }
    }
    return 0;
}

int CMemoriaIA::SerializarElementos(CArchivo* archivo, CContextoSerializacion* contexto) {
    int32_t cuenta = static_cast<int32_t>(elementos.size());
    if (SerializarCuenta(archivo, &cuenta, kBytesElemento) != 0) {
        return 1;
    }
    if (archivo->Escribiendo()) {
        for (CElementoMemoria* elemento : elementos) {
            if (const int resultado = elemento->Serializar(archivo, contexto)) {
                return resultado;
            }
        }
        return 0;
    }
    for (int32_t i = 0; i < cuenta; i++) {
        auto* elemento = new (std::nothrow) CElementoMemoria;
        if (!elemento) {
            return 1;
        }
        // Id, centre, radius and flags are placeholders that the record overwrites. The call is
        // needed for the links to the memory and the world, which the record does not hold.
        elemento->Init(this, -1, {}, 0.0f, -1, 0);
        if (const int resultado = elemento->Serializar(archivo, contexto)) {
            // The zone is in no list yet, so it must be freed here. When Registrar refuses it
            // below, for a repeated or negative id, it has already been deleted.
            delete elemento;
            return resultado;
        }
        if (!Registrar(elemento)) {
            return 1;
        }
        // The structure and special lists are not saved; they are built again from each zone's
        // flags.
        if (elemento->TieneFlag(FLAG_ELEMENTO_PUEBLO) ||
            elemento->TieneFlag(FLAG_ELEMENTO_BARRACON)) {
            elementosEstructura.push_back(elemento);
        }
        if (elemento->TieneFlag(FLAG_ELEMENTO_ESPECIAL)) {
            elementosEspeciales.push_back(elemento);
        }
    }
    return 0;
}

int CMemoriaIA::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    const CCerebroIA* cerebro = contexto->DarCerebroIA();
    // Tested before End, so a load without a brain fails with the present memory untouched.
    if (cargando && !cerebro) {
        return 1;
    }
    if (cargando) {
        // Active from here on, so that End frees what a failed load left.
        End();
        // The world and civilization come from the brain and must be set before the zones are
        // read, as Init copies them into each one.
        mundo = cerebro->DarMundo();
        civilizacion = cerebro->DarCivilizacion();
        activo = true;
    }
    int resultado = SaltarBloqueArchivo(archivo);
    for (int32_t* campo : {&ticks, &ultimaRevision, &espera}) {
        SerializarSiOk32(archivo, contexto, &resultado, campo);
    }
    if (resultado == 0) {
        resultado = archivo->SerializarBool(&omnisciente);
    }
    if (resultado == 0) {
        resultado = SerializarTropasVistas(archivo, contexto);
    }
    if (resultado == 0) {
        resultado = SerializarPosiciones(archivo);
    }
    if (resultado == 0) {
        resultado = SerializarElementos(archivo, contexto);
    }
    // Must follow the zones, as in the save layout; by then registering them has already raised
    // the counter past their ids.
    if (resultado == 0) {
        resultado = SerializarSiguienteId(archivo);
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

// Pruning frees ids without taking the next id back, so the next zone opened after a load is
// numbered as it would have been without the save.
int CMemoriaIA::SerializarSiguienteId(CArchivo* archivo) {
    int32_t siguiente = siguienteId;
    if (archivo->SerializarEntero32(&siguiente) != 0 || siguiente < 0) {
        return 1;
    }
    // The higher value wins: if the highest zone loaded is 8 the counter stands at 9, and a saved
    // 14 lifts it to 14. A saved value that is too low cannot bring it back onto ids in use.
    siguienteId = std::max(siguienteId, siguiente);
    return 0;
}
