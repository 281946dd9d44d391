/*
 * Holds the working state of one computer player: the index of its objectives, the parts it owns
 * and the troop groups it trains. Init links it to world, civilization and strategy and builds the
 * parts; Update then runs once per step, refreshing the vision grid on a countdown, invalidating
 * the influence map and driving troop manager and memory. The influence map is recomputed on
 * request, and the vision grid is shared between brains whose civilizations see through the same
 * visibility map. Saving takes two calls in order, Serializar and then SerializarPartes, because
 * on loading the first creates the objects the second fills.
 */
#include "ai/strategies/CerebroIA.h"

#include <algorithm>
#include <new>

#include "ai/analysis/BusquedasEnemigos.h"
#include "ai/analysis/ConsultasTropa.h"
#include "ai/analysis/DatosIAMision.h"
#include "ai/analysis/MapaExplorado.h"
#include "ai/analysis/MapaInfluencia.h"
#include "ai/objectives/Objetivo.h"
#include "ai/strategies/Estrategia.h"
#include "ai/strategies/ParejaBandos.h"
#include "base/Archivo.h"
#include "base/Texto.h"
#include "defs/DefRaza.h"
#include "defs/TiposTropa.h"
#include "troops/Civilizacion.h"
#include "troops/Tropa.h"
#include "world/ContextoSerializacion.h"
#include "world/MapaVisibilidad.h"
#include "world/Mundo.h"

namespace {

// Null when there is no civilization, when it has no strategy, or when the strategy has no brain,
// so callers need a single test.
CCerebroIA* CerebroDe(const CCivilizacion* civilizacion) {
    CEstrategia* estrategia = civilizacion ? civilizacion->DarEstrategia() : nullptr;
    return estrategia ? estrategia->DarCerebro() : nullptr;
}

// A text of one length byte counting the terminator, then its characters, between two block
// steps; loading reads it into a buffer of kLongitudTipoTropaCerebro.
int SerializarNombre(CArchivo* archivo, char* nombre) {
    if (SaltarBloqueArchivo(archivo) != 0 ||
        archivo->SerializarTexto(nombre, kLongitudTipoTropaCerebro) != 0) {
        return 1;
    }
    return SaltarBloqueArchivo(archivo);
}

}  // namespace

// Fills the brain's own attitude, which DarActitud hands out as long as no strategy is set; with a
// strategy, the strategy's attitude is used instead.
CCerebroIA::CCerebroIA() { PonerValoresPorDefecto(&actitud); }

CCerebroIA::CCerebroIA(CEstrategia* duenya, CMundo* nuevoMundo) : CCerebroIA() {
    estrategia = duenya;
    mundo = nuevoMundo;
}

// End returns at once on a brain that was not initialized, yet such a brain may own a memory made
// by PonerMundo or PonerCivilizacion. The second call frees the parts in that case too.
CCerebroIA::~CCerebroIA() {
    End();
    LiberarPartes();
}

// --- lifecycle ---

int CCerebroIA::Init(CMundo* nuevoMundo, CCivilizacion* nuevaCivilizacion,
                     CEstrategia* nuevaEstrategia, bool completo) {
    // Starts from nothing, so Init may be called again on a brain in use. The links are set before
    // the steps below because LideraVision and CrearRejillaVision read the world and the
    // civilization.
    End();
    LiberarPartes();
    estrategia = nuevaEstrategia;
    mundo = nuevoMundo;
    civilizacion = nuevaCivilizacion;
    numUpdates = 0;
    potenciaEntrenada = 0;
    defTipoTropa = nullptr;
    nombreTipoTropa[0] = '\0';
    reglas = nullptr;
    LiberarTablaObjetivos();
    gruposEntrenar.clear();
    if (LideraVision()) {
        (void)CrearRejillaVision();
    }
    // The civilization's index delays its first refresh, which spreads the work over the steps:
    // index 0 refreshes in update kTicksRejillaVision and index 3 three updates later. Both then
    // repeat at the same interval, so the offset lasts.
    cuentaRejilla = (civilizacion ? civilizacion->DarIndice() : 0) + kTicksRejillaVision;
    // Without this the pointers to the parts stay null while the brain still counts as
    // initialized, so code that uses the parts has to test them.
    if (completo) {
        (void)CrearPartes();
    }
    inicializado = true;
    return 0;
}

// The troop manager, the memory, the force pair and the training groups of the attitude.
int CCerebroIA::CrearPartes() {
    // The order matters: the memory exists before the influence map is set up, because the map is
    // given its pointer, and the troop type is resolved before the groups, because they are looked
    // up inside it. A missing influence map is not counted as a failure, since DarMapaInfluencia
    // can make it later.
    pareja = new (std::nothrow) CParejaBandosGrupo;
    if (pareja) {
        (void)pareja->Init();
    }
    gestorTropas = new (std::nothrow) CGestorTropasIA;
    if (gestorTropas) {
        (void)gestorTropas->Init(this);
    }
    if (CMemoriaIA* nueva = MemoriaPropia()) {
        nueva->Init(mundo, civilizacion, estrategia);
    }
    mapaInfluencia = new (std::nothrow) CMapaInfluencia;
    // Without the world's sector grid the map is set up at its first request.
    (void)IniciarMapaInfluencia();
    PonerTipoTropa(kTipoTropaCerebro);
    if (const TActitudIA* actitud = DarActitud()) {
        for (const auto* nodo = actitud->gruposEntrenar.DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            AnyadirGrupoEntrenar(nodo->elemento->nombre, nodo->elemento->porcentaje);
        }
    }
    if (memoria) {
        memoria->Actualizar();
    }
    return pareja && gestorTropas && memoria ? 0 : 1;
}

// Drops groups and parts, but leaves the objective table and the links to world, civilization and
// strategy as they are; Init resets those.
void CCerebroIA::End() {
    if (!inicializado) {
        return;
    }
    gruposEntrenar.clear();
    LiberarPartes();
    inicializado = false;
}

// Makes the memory at the first request and returns the same one afterwards; null when it cannot
// be allocated. The caller has to initialize it.
CMemoriaIA* CCerebroIA::MemoriaPropia() {
    if (!memoria) {
        memoria = new (std::nothrow) CMemoriaIA;
    }
    return memoria;
}

void CCerebroIA::PonerMundo(CMundo* nuevo) {
    mundo = nuevo;
    // With a strategy, a memory is used only if it already exists; a brain without one gets its
    // memory made here. Either way it is initialized again, because it was tied to the previous
    // world.
    if (CMemoriaIA* propia = estrategia ? memoria : MemoriaPropia()) {
        propia->Init(mundo, civilizacion, estrategia);
    }
    // A map set up on another world's grid starts again on the new one.
    if (mapaInfluencia) {
        mapaInfluencia->End();
    }
}

// A map set up for another civilization starts again at the next request.
void CCerebroIA::PonerCivilizacion(CCivilizacion* nueva) {
    // Compared before the link is overwritten. Setting the same civilization again leaves what the
    // memory and the influence map have gathered.
    const bool otra = nueva != civilizacion;
    civilizacion = nueva;
    CMemoriaIA* propia = estrategia ? memoria : MemoriaPropia();
    if (otra && propia) {
        propia->Init(mundo, civilizacion, estrategia);
    }
    if (otra && mapaInfluencia) {
        mapaInfluencia->End();
    }
}

// Sets each pointer to null after freeing it, so a second call in a row, as in the destructor,
// does nothing.
void CCerebroIA::LiberarPartes() {
    delete gestorTropas;
    gestorTropas = nullptr;
    delete memoria;
    memoria = nullptr;
    delete mapaInfluencia;
    mapaInfluencia = nullptr;
    delete pareja;
    pareja = nullptr;
    delete rejillaVision;
    rejillaVision = nullptr;
}

void CCerebroIA::Update() {
    // The first step knows where every enemy stands when the game was set up from players.
    if (numUpdates == 0 && memoria && !memoria->DarPosicionesInicio().empty()) {
        memoria->VerTodosLosEnemigos();
    }
    if (rejillaVision) {
        // A count of N refreshes in the Nth update from now: with 3, two updates count down to 1
        // and the third one refreshes.
        if (cuentaRejilla <= 1) {
            rejillaVision->Refrescar();
            cuentaRejilla = kTicksRejillaVision;
        } else {
            --cuentaRejilla;
        }
    }
    // Done before the troop manager works, so a request it makes in this step is not answered with
    // the previous step's map.
    InvalidarMapaInfluencia();
    if (gestorTropas) {
        gestorTropas->Actualizar();
    }
    if (memoria) {
        memoria->Actualizar();
    }
    // Raised at the end, so the test for 0 above holds during the whole first update and not after
    // it.
    ++numUpdates;
}

// --- the objective table ---

int32_t CCerebroIA::Cubeta(int32_t id) {
    // In C++ the remainder takes the sign of the dividend, so a negative id would index before the
    // table. Adding the bucket count brings it back into range: -1 falls into the last bucket.
    const int32_t resto = id % kCubetasObjetivos;
    return resto < 0 ? resto + kCubetasObjetivos : resto;
}

// Null and an id already in the table are ignored. The table stores the pointer without taking
// ownership, together with a copy of the id that lookups compare, so the id must not change while
// the objective is listed.
void CCerebroIA::AnyadirObjetivo(CObjetivo* objetivo) {
    if (!objetivo || BuscarObjetivo(objetivo->DarId())) {
        return;
    }
    auto& cubeta = tabla[Cubeta(objetivo->DarId())];
    cubeta.insert(cubeta.begin(), {objetivo, objetivo->DarId()});
    objetivos.push_back(objetivo);
    // Keeps the next id above the largest one added: after ids 3 and 7 it is 8, and adding 5 later
    // leaves it at 8. Removing an objective does not lower it.
    siguienteId = std::max(siguienteId, objetivo->DarId() + 1);
}

// The pointer is searched for first and asked for its id only when it is listed, so an unknown one
// is not dereferenced. A listed objective must therefore still be alive when it is removed. Its
// claims in the memory are released, but the objective itself is not deleted.
void CCerebroIA::QuitarObjetivo(const CObjetivo* objetivo) {
    const auto it = std::find(objetivos.begin(), objetivos.end(), objetivo);
    if (!objetivo || it == objetivos.end()) {
        return;
    }
    objetivos.erase(it);
    std::erase_if(tabla[Cubeta(objetivo->DarId())],
                  [objetivo](const TEntradaObjetivo& e) { return e.objetivo == objetivo; });
    if (memoria) {
        memoria->SoltarReclamos(objetivo);
    }
}

CObjetivo* CCerebroIA::BuscarObjetivo(int32_t id) const {
    if (id < 0) {
        return nullptr;
    }
    for (const TEntradaObjetivo& entrada : tabla[Cubeta(id)]) {
        if (entrada.id == id) {
            return entrada.objetivo;
        }
    }
    return nullptr;
}

// An index other than the own civilization's is answered by that civilization's brain from its
// table. Without a civilization the index is not considered and the own table answers; an index
// outside the world's list gives null.
CObjetivo* CCerebroIA::BuscarObjetivo(int32_t id, int32_t indiceCivilizacion) const {
    if (id < 0) {
        return nullptr;
    }
    if (!civilizacion || indiceCivilizacion == civilizacion->DarIndice()) {
        return BuscarObjetivo(id);
    }
    CVectorDinamico<CCivilizacion*>* civilizaciones = mundo ? &mundo->DarCivilizaciones() : nullptr;
    if (!civilizaciones || indiceCivilizacion < 0 ||
        indiceCivilizacion >= civilizaciones->DarNumElementos()) {
        return nullptr;
    }
    const CCerebroIA* otro = CerebroDe((*civilizaciones)[indiceCivilizacion]);
    return otro ? otro->BuscarObjetivo(id) : nullptr;
}

// Forgets the objectives without deleting them and starts the ids from 0 again.
void CCerebroIA::LiberarTablaObjetivos() {
    for (auto& cubeta : tabla) {
        cubeta.clear();
    }
    objetivos.clear();
    siguienteId = 0;
}

// --- the parts ---

TActitudIA* CCerebroIA::DarActitud() { return estrategia ? estrategia->DarActitud() : &actitud; }

// Hands the map the present civilization and memory, which is why PonerMundo and PonerCivilizacion
// end the map when they change what it was set up with.
int CCerebroIA::IniciarMapaInfluencia() {
    const TActitudIA* parametros = DarActitud();
    if (!mapaInfluencia || !parametros) {
        return 1;
    }
    return mapaInfluencia->Init(parametros->decayPotenciaTropas,
                                parametros->thresoldPotenciaTropas, civilizacion, memoria, this);
}

// The map is brought up to date at most once per brain update: the update invalidates it.
CMapaInfluencia* CCerebroIA::DarMapaInfluencia() {
    if (!mundo || !civilizacion || !memoria) {
        return nullptr;
    }
    if (!mapaInfluencia) {
        mapaInfluencia = new (std::nothrow) CMapaInfluencia;
    }
    // A map whose setup fails is kept without being initialized, and the setup is tried again at
    // the next request.
    if (!mapaInfluencia ||
        (!mapaInfluencia->EstaInicializado() && IniciarMapaInfluencia() != 0)) {
        return nullptr;
    }
    mapaInfluencia->Actualizar(true, true);
    return mapaInfluencia;
}

void CCerebroIA::InvalidarMapaInfluencia() {
    if (mapaInfluencia) {
        mapaInfluencia->Invalidar();
    }
}

// The memory is drawn whatever the result; the return value tells whether the influence map was
// drawn as well. A map not yet set up is not created for it.
bool CCerebroIA::DibujarDebug(IRenderContext* contexto, const TVector2D* puntoRaton) const {
    if (memoria) {
        memoria->DibujarDepuracion(contexto);
    }
    if (!mapaInfluencia || !mapaInfluencia->EstaInicializado()) {
        return false;
    }
    mapaInfluencia->DibujarDepuracion(contexto, puntoRaton);
    return true;
}

// Picks one brain to make the grid for a shared visibility map. The map's owner leads if it has a
// strategy; otherwise the first civilization in world order that shares the map and has one. With
// an owner without strategy and computer players 2 and 4 sharing its map, 2 leads, and 4 gets
// false when the loop reaches 2. The own civilization counts even while no strategy is attached to
// it.
bool CCerebroIA::LideraVision() const {
    CMapaVisibilidad* visibilidad = civilizacion ? civilizacion->DarMapaVisibilidad() : nullptr;
    if (!visibilidad || !mundo) {
        return false;
    }
    const CCivilizacion* duenyo = visibilidad->DarDuenyo();
    if (duenyo == civilizacion) {
        return true;
    }
    if (duenyo && duenyo->DarEstrategia()) {
        return false;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); ++i) {
        const CCivilizacion* otra = civilizaciones[i];
        if (otra && otra->DarMapaVisibilidad() == visibilidad &&
            (otra->DarEstrategia() || otra == civilizacion)) {
            return otra == civilizacion;
        }
    }
    return false;
}

// Looks for the shared grid in the owner's brain first, then in those of the civilizations using
// the same visibility map. The grid still belongs to the brain that made it, so the caller must
// not free it, and it is gone once that brain releases its parts.
CMapaExplorado* CCerebroIA::DarRejillaVision() const {
    CMapaVisibilidad* visibilidad = civilizacion ? civilizacion->DarMapaVisibilidad() : nullptr;
    if (!visibilidad || !mundo) {
        return rejillaVision;
    }
    if (const CCerebroIA* duenyo = CerebroDe(visibilidad->DarDuenyo())) {
        if (duenyo->rejillaVision) {
            return duenyo->rejillaVision;
        }
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); ++i) {
        const CCivilizacion* otra = civilizaciones[i];
        const CCerebroIA* suyo = otra && otra->DarMapaVisibilidad() == visibilidad
                                     ? CerebroDe(otra)
                                     : nullptr;
        if (suyo && suyo->rejillaVision) {
            return suyo->rejillaVision;
        }
    }
    return nullptr;
}

CMapaExplorado* CCerebroIA::CrearRejillaVision() {
    delete rejillaVision;
    rejillaVision = nullptr;
    CMapaVisibilidad* visibilidad = civilizacion ? civilizacion->DarMapaVisibilidad() : nullptr;
    if (!visibilidad || !mundo) {
        return nullptr;
    }
    auto* nueva = new (std::nothrow) CMapaExplorado;
    // A grid that cannot be initialized is discarded at once, so a non-null pointer stands for one
    // that is ready to refresh.
    if (nueva && nueva->Init(kCeldasBloqueVision, visibilidad, &mundo->DarMapa()) != 0) {
        delete nueva;
        nueva = nullptr;
    }
    rejillaVision = nueva;
    return rejillaVision;
}

// --- training groups ---

void CCerebroIA::PonerTipoTropa(const char* nombre) {
    // The name is kept even when no type is found for it with the civilization's race, since the
    // name is what a save stores. Training groups added earlier are not looked up again, so the
    // type has to be set before them.
    CopiarTextoCortado(nombreTipoTropa, sizeof nombreTipoTropa, nombre ? nombre : "");
    CDatosIAMision* datos = mundo ? mundo->DarDatosIA() : nullptr;
    CTiposTropa* tipos = datos ? datos->DarTiposTropa() : nullptr;
    const TDefRaza* raza = civilizacion ? civilizacion->DarRaza() : nullptr;
    defTipoTropa = tipos && raza ? tipos->BuscarTipo(nombreTipoTropa, raza->nombre) : nullptr;
}

// Without a resolved type, or with a name the type does not know, nothing is added. A group
// already listed is not doubled: its entry is replaced, so the last share given counts.
void CCerebroIA::AnyadirGrupoEntrenar(const char* nombre, int32_t porcentaje) {
    CGrupoTipoTropa* grupo = defTipoTropa ? defTipoTropa->BuscarGrupo(nombre) : nullptr;
    if (!grupo) {
        return;
    }
    auto it = std::find_if(gruposEntrenar.begin(), gruposEntrenar.end(),
                           [grupo](const TGrupoEntrenar& g) { return g.grupo == grupo; });
    if (it == gruposEntrenar.end()) {
        gruposEntrenar.push_back({grupo});
        it = gruposEntrenar.end() - 1;
    }
    *it = {grupo, 0, 0, porcentaje, porcentaje};
}

void CCerebroIA::VaciarGruposEntrenar() { gruposEntrenar.clear(); }

// Measures how the present troops divide among the groups. Troops outside them do not enter the
// total. A troop in two groups adds to both but once to the total, so shares can exceed 100
// together: with 300 in A alone and 100 in both A and B, the total is 400, A has 100 and B has 25.
void CCerebroIA::CalcularPotenciaGrupos() {
    for (TGrupoEntrenar& grupo : gruposEntrenar) {
        grupo.potencia = 0;
    }
    int32_t total = 0;
    if (civilizacion) {
        for (const auto* nodo = civilizacion->DarTropas().DarCabeza(); nodo;
             nodo = nodo->siguiente) {
            const int32_t potencia = PotenciaTropa(nodo->elemento);
            bool contada = false;
            for (TGrupoEntrenar& grupo : gruposEntrenar) {
                if (grupo.grupo->ContieneTropa(nodo->elemento)) {
                    grupo.potencia += potencia;
                    contada = true;
                }
            }
            total += contada ? potencia : 0;
        }
    }
    // With no counted strength the former shares stay, which also avoids a division by zero. The
    // product is taken in 64 bits because a strength above 21474836 times 100 overflows 32; the
    // division cuts, so 1 of 3 gives 33.
    if (total > 0) {
        for (TGrupoEntrenar& grupo : gruposEntrenar) {
            grupo.porcentaje = static_cast<int32_t>(int64_t{grupo.potencia} * 100 / total);
        }
    }
    potenciaEntrenada = total;
}

// Also true, before the civilizations are looked at, when the troop manager reports no margin for
// training. Without a world or a civilization the answer is otherwise false.
bool CCerebroIA::HayEnemigoRevelado() const {
    if (gestorTropas && !gestorTropas->HayMargenEntrenamiento()) {
        return true;
    }
    if (!mundo || !civilizacion) {
        return false;
    }
    CVectorDinamico<CCivilizacion*>& civilizaciones = mundo->DarCivilizaciones();
    for (int i = 0; i < civilizaciones.DarNumElementos(); ++i) {
        const CCivilizacion* otra = civilizaciones[i];
        if (otra && otra->EstaRevelada() && SonCivilizacionesEnemigas(civilizacion, otra)) {
            return true;
        }
    }
    return false;
}

// --- save and load ---

int CCerebroIA::SerializarTipoTropa(CArchivo* archivo, CContextoSerializacion*) {
    // A copy serves as buffer in both directions. On loading, the name read goes through
    // PonerTipoTropa, which finds the definition again, since a pointer could not be stored.
    char nombre[kLongitudTipoTropaCerebro] = {};
    CopiarTextoCortado(nombre, sizeof nombre, nombreTipoTropa);
    if (SerializarNombre(archivo, nombre) != 0) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        PonerTipoTropa(nombre);
    }
    return 0;
}

int CCerebroIA::SerializarGrupos(CArchivo* archivo, CContextoSerializacion* contexto) {
    int32_t cuenta = static_cast<int32_t>(gruposEntrenar.size());
    // A count read from the archive must pass CuentaLegible before the list is sized by it, so a
    // damaged number does not lead to a huge allocation.
    if (archivo->SerializarEntero32(&cuenta) != 0 ||
        (!archivo->Escribiendo() && !CuentaLegible(archivo, cuenta, 18))) {
        return 1;
    }
    if (!archivo->Escribiendo()) {
        gruposEntrenar.assign(static_cast<size_t>(cuenta), TGrupoEntrenar{});
    }
    for (TGrupoEntrenar& grupo : gruposEntrenar) {
        char nombre[kLongitudTipoTropaCerebro] = {};
        if (grupo.grupo) {
            CopiarTextoCortado(nombre, sizeof nombre, grupo.grupo->nombre);
        }
        if (SaltarBloqueArchivo(archivo) != 0 || SerializarNombre(archivo, nombre) != 0) {
            return 1;
        }
        if (!archivo->Escribiendo()) {
            // Groups are stored by name and found again in the type that Serializar has put into
            // the context. A name unknown to it fails the load, because later code follows the
            // group pointer without testing it.
            const CDefTipoTropa* tipo = contexto->DarTipoTropa();
            grupo.grupo = tipo ? tipo->BuscarGrupo(nombre) : nullptr;
            if (!grupo.grupo) {
                return 1;
            }
        }
        int resultado = 0;
        for (int32_t* campo : {&grupo.potencia, &grupo.porcentaje, &grupo.porcentajeDeseado,
                               &grupo.porcentajeInicial}) {
            SerializarSiOk32(archivo, contexto, &resultado, campo);
        }
        if (resultado != 0 || SaltarBloqueArchivo(archivo) != 0) {
            return 1;
        }
    }
    return 0;
}

int CCerebroIA::Serializar(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    const bool cargando = !archivo->Escribiendo();
    int resultado = SaltarBloqueArchivo(archivo);
    // The old parts go before the new links are set. With the grid pointer now null, its presence
    // flag starts as false and is then replaced by the stored one.
    if (cargando) {
        End();
        LiberarPartes();
        mundo = contexto->DarMundo();
        civilizacion = contexto->DarCivilizacion();
        estrategia = contexto->DarEstrategia();
    }
    SerializarSiOk32(archivo, contexto, &resultado, &numUpdates);
    SerializarSiOk32(archivo, contexto, &resultado, &potenciaEntrenada);
    SerializarSiOk32(archivo, contexto, &resultado, &cuentaRejilla);
    bool conRejilla = rejillaVision != nullptr;
    if (resultado == 0 && archivo->SerializarBool(&conRejilla) != 0) {
        resultado = 1;
    }
    if (resultado == 0 && conRejilla) {
        if (cargando) {
            rejillaVision = new (std::nothrow) CMapaExplorado;
        }
        resultado = rejillaVision ? rejillaVision->Serializar(archivo, contexto) : 1;
    }
    if (resultado == 0) {
        resultado = SerializarTipoTropa(archivo, contexto);
    }
    // Creates the parts empty; their contents come with SerializarPartes. If one cannot be
    // allocated, the others are released and the load fails.
    if (resultado == 0 && cargando) {
        gestorTropas = new (std::nothrow) CGestorTropasIA;
        memoria = new (std::nothrow) CMemoriaIA;
        mapaInfluencia = new (std::nothrow) CMapaInfluencia;
        if (!gestorTropas || !memoria || !mapaInfluencia) {
            LiberarPartes();
            resultado = 1;
        }
    }
    bool conPareja = pareja != nullptr;
    if (resultado == 0 && archivo->SerializarBool(&conPareja) != 0) {
        resultado = 1;
    }
    if (resultado == 0 && conPareja) {
        if (cargando) {
            pareja = new (std::nothrow) CParejaBandosGrupo;
        }
        resultado = pareja ? pareja->Serializar(archivo, contexto) : 1;
    }
    // Must come before the groups, which resolve their names through the context.
    contexto->PonerTipoTropa(defTipoTropa);
    if (resultado == 0) {
        resultado = SerializarGrupos(archivo, contexto);
    }
    // Forgets the objectives known before the load. The brain counts as initialized only from
    // here, so a load that failed earlier leaves the flag false.
    if (resultado == 0 && cargando) {
        LiberarTablaObjetivos();
        inicializado = true;
    }
    if (resultado == 0) {
        resultado = SaltarBloqueArchivo(archivo);
    }
    return resultado;
}

// The influence map's record behind a presence byte (a world without a sector grid has no map
// set up), then the memory's and the troop manager's.
int CCerebroIA::SerializarPartes(CArchivo* archivo, CContextoSerializacion* contexto) {
    if (!archivo || !contexto) {
        return 1;
    }
    bool conMapa = mapaInfluencia && mapaInfluencia->EstaInicializado();
    // On loading, the flag read replaces the one computed above. A stored map needs an object to
    // be read into, and the memory must exist, so after a failed Serializar this stops here.
    if (archivo->SerializarBool(&conMapa) != 0 || (conMapa && !mapaInfluencia) || !memoria) {
        return 1;
    }
    // Set before the parts are handled, so that they can reach this brain through the context.
    contexto->PonerCerebroIA(this);
    if (conMapa) {
        if (const int resultado = mapaInfluencia->Serializar(archivo, contexto)) {
            return resultado;
        }
    }
    if (const int resultado = memoria->Serializar(archivo, contexto)) {
        return resultado;
    }
    return gestorTropas ? gestorTropas->Serializar(archivo, contexto) : 1;
}
